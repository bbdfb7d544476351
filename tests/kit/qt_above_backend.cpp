// Compiled as the component model is compiled, this must not build: the model, the controls and
// the driver binding are written without the toolkit, and their build must not find it.
#if defined(QT_CORE_LIB) || defined(QT_GUI_LIB) || defined(QT_WIDGETS_LIB)
#error "Qt's definitions reach the component model"
#else
#include <QWidget>
#endif

int ToolkitSeen() {
  return sizeof(QWidget) > 0;
}
