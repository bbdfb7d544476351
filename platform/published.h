#pragma once
// Property makers shared by every class that publishes the platform's own properties.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/comctrls.h"
#include "platform/controls.h"
#include "platform/custom_panel.h"
#include "platform/enum_names.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/menus.h"
#include "platform/stdctrls.h"
#include "platform/streaming.h"

namespace jumpersetup {

namespace published {

// An enumeration's names as descriptions spell them, from the table beside it: the first `count`
// for a property that takes only those.
template <class E, size_t N>
std::vector<std::string> Names(const TEnumName<E> (&names)[N], size_t count = N) {
  std::vector<std::string> list;
  for (size_t i = 0; i < count && i < N; ++i)
    list.emplace_back(names[i].Name);
  return list;
}

inline const TEnumInfo kAlign{"TAlign", Names(AlignNames)};
inline const TEnumInfo kAnchors{"TAnchorKind", Names(AnchorKindNames)};
inline const TEnumInfo kAlignment{"TAlignment", Names(AlignmentNames)};
inline const TEnumInfo kLayout{"TTextLayout", Names(TextLayoutNames)};
inline const TEnumInfo kBevel{"TBevelCut", Names(BevelCutNames)};
inline const TEnumInfo kFormStyle{"TFormStyle", Names(FormStyleNames)};
inline const TEnumInfo kFormBorderStyle{"TFormBorderStyle", Names(FormBorderStyleNames)};
// A control's border: the first two of a form's.
inline const TEnumInfo kBorderStyle{"TBorderStyle", Names(FormBorderStyleNames, bsSingle + 1)};
inline const TEnumInfo kBiDiMode{"TBiDiMode", Names(BiDiModeNames)};
inline const TEnumInfo kPosition{"TPosition", Names(PositionNames)};
inline const TEnumInfo kWindowState{"TWindowState", Names(WindowStateNames)};
inline const TEnumInfo kComboStyle{"TComboBoxStyle", Names(ComboBoxStyleNames)};
inline const TEnumInfo kScrollStyle{"TScrollStyle", Names(ScrollStyleNames)};
inline const TEnumInfo kToolButtonStyle{"TToolButtonStyle", Names(ToolButtonStyleNames)};
inline const TEnumInfo kCharset{"TFontCharset", Names(FontCharsetNames)};
inline const TEnumInfo kFontStyle{"TFontStyle", Names(FontStyleNames)};

using C = Published<TControl>;
using W = Published<TWinControl>;
using Props = std::vector<TPropInfo>;

// The most pixels along a side or of an edge's distance from the origin: every control lies within
// them, so that nothing computed from its edges can overflow.
constexpr int64_t MaxPixels = TControl::MaxCoordinate;

// A place on the parent, and a size, which is never negative (`least` 1: never empty).
inline TPropInfo Place(const char* name, int (TControl::*get)() const, void (TControl::*set)(int)) {
  return C::Integer(
      name, [get](TControl& c) { return (c.*get)(); },
      [set](TControl& c, int64_t v) { (c.*set)(int(v)); }, {-MaxPixels, MaxPixels});
}
inline TPropInfo Size(const char* name, int (TControl::*get)() const, void (TControl::*set)(int),
                      int64_t least = 0) {
  return C::Integer(
      name, [get](TControl& c) { return (c.*get)(); },
      [set](TControl& c, int64_t v) { (c.*set)(int(v)); }, {least, MaxPixels});
}

inline TPropInfo Align(TAlign def = alNone) {
  return C::Enum(
      "Align", kAlign, [](TControl& c) { return c.Align(); },
      [](TControl& c, int64_t v) { c.SetAlign(TAlign(v)); }, def);
}
inline TPropInfo Anchors() {
  return C::Set(
      "Anchors", kAnchors, [](TControl& c) { return c.Anchors(); },
      [](TControl& c, int64_t v) { c.SetAnchors(TAnchors(v)); }, akLeft | akTop);
}
inline TPropInfo Caption() {
  return C::String(
      "Caption", [](TControl& c) { return c.Caption(); },
      [](TControl& c, std::string v) { c.SetCaption(v); }, std::string());
}
// A value taken from the parent (colour, font, hints, 3D look, reading order) is the parent's to
// store: written out, it would detach the control from its parent when read back.
inline TPropInfo StoredUnlessParent(TPropInfo info, bool (TControl::*parentFlag)() const) {
  info.Stored = [parentFlag](TObject* c) { return !(C::Self(c).*parentFlag)(); };
  return info;
}

// Whether a control follows its parent's value; on by default.
inline TPropInfo ParentFlag(const char* name, bool (TControl::*get)() const,
                            void (TControl::*set)(bool)) {
  return C::Boolean(
      name, [get](TControl& c) { return (c.*get)(); }, [set](TControl& c, bool v) { (c.*set)(v); },
      true);
}
inline TPropInfo ParentShowHint() {
  return ParentFlag("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint);
}
inline TPropInfo ParentCtl3D() {
  return ParentFlag("ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D);
}
inline TPropInfo ParentBiDiMode() {
  return ParentFlag("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode);
}
// The value itself has no declared default: written whenever it is the control's own.
inline TPropInfo ShowHint() {
  return StoredUnlessParent(C::Boolean(
                                "ShowHint", [](TControl& c) { return c.ShowHint(); },
                                [](TControl& c, bool v) { c.SetShowHint(v); }),
                            &TControl::ParentShowHint);
}
inline TPropInfo Ctl3D() {
  return StoredUnlessParent(C::Boolean(
                                "Ctl3D", [](TControl& c) { return c.Ctl3D(); },
                                [](TControl& c, bool v) { c.SetCtl3D(v); }),
                            &TControl::ParentCtl3D);
}
inline TPropInfo BiDiMode() {
  return StoredUnlessParent(C::Enum(
                                "BiDiMode", kBiDiMode, [](TControl& c) { return c.BiDiMode(); },
                                [](TControl& c, int64_t v) { c.SetBiDiMode(TBiDiMode(v)); }),
                            &TControl::ParentBiDiMode);
}
inline TPropInfo PopupMenu() {
  return C::Reference<TPopupMenu>(
      "PopupMenu", [](TControl& c) { return c.PopupMenu(); },
      [](TControl& c, TPopupMenu* m) { c.SetPopupMenu(m); });
}

inline TPropInfo Color(TColor def) {
  return StoredUnlessParent(C::Color(
                                "Color", [](TControl& c) { return c.Color(); },
                                [](TControl& c, int64_t v) { c.SetColor(TColor(v)); }, def),
                            &TControl::ParentColor);
}
inline TPropInfo Enabled() {
  return C::Boolean(
      "Enabled", [](TControl& c) { return c.Enabled(); },
      [](TControl& c, bool v) { c.SetEnabled(v); }, true);
}
inline TPropInfo Visible(bool def = true) {
  return C::Boolean(
      "Visible", [](TControl& c) { return c.Visible(); },
      [](TControl& c, bool v) { c.SetVisible(v); }, def);
}
inline TPropInfo ParentColor(bool def) {
  return C::Boolean(
      "ParentColor", [](TControl& c) { return c.ParentColor(); },
      [](TControl& c, bool v) { c.SetParentColor(v); }, def);
}
inline TPropInfo ParentFont() {
  return C::Boolean(
      "ParentFont", [](TControl& c) { return c.ParentFont(); },
      [](TControl& c, bool v) { c.SetParentFont(v); }, true);
}
inline TPropInfo TabOrder() {
  // A place in the window's order of tab stops; -1, or any negative, puts the control last.
  return W::Integer(
      "TabOrder", [](TWinControl& c) { return c.TabOrder(); },
      [](TWinControl& c, int64_t v) { c.SetTabOrder(int(v)); }, {-1, INT32_MAX}, -1);
}
inline TPropInfo TabStop() {
  return W::Boolean(
      "TabStop", [](TWinControl& c) { return c.TabStop(); },
      [](TWinControl& c, bool v) { c.SetTabStop(v); }, false);
}
inline TPropInfo OnClick() {
  return C::Event("OnClick", [](TControl& c, THandler h) { c.OnClick = h; });
}
inline TPropInfo OnDblClick() {
  return C::Event("OnDblClick", [](TControl& c, THandler h) { c.OnDblClick = h; });
}
inline TPropInfo OnResize() {
  return C::Event("OnResize", [](TControl& c, THandler h) { c.OnResize = h; });
}
inline TPropInfo OnCanResize() {
  return C::EventOf<TCanResizeEvent>("OnCanResize",
                                     [](TControl& c, TCanResizeEvent h) { c.OnCanResize = h; });
}
inline TPropInfo OnConstrainedResize() {
  return C::EventOf<TConstrainedResizeEvent>(
      "OnConstrainedResize",
      [](TControl& c, TConstrainedResizeEvent h) { c.OnConstrainedResize = h; });
}
inline TPropInfo OnMouseDown() {
  return C::EventOf<TMouseEvent>("OnMouseDown",
                                 [](TControl& c, TMouseEvent h) { c.OnMouseDown = h; });
}
inline TPropInfo OnMouseMove() {
  return C::EventOf<TMouseMoveEvent>("OnMouseMove",
                                     [](TControl& c, TMouseMoveEvent h) { c.OnMouseMove = h; });
}
inline TPropInfo OnMouseUp() {
  return C::EventOf<TMouseEvent>("OnMouseUp", [](TControl& c, TMouseEvent h) { c.OnMouseUp = h; });
}
inline Props MouseEvents() {
  return {OnMouseDown(), OnMouseMove(), OnMouseUp()};
}
inline TPropInfo OnEnter() {
  return W::Event("OnEnter", [](TWinControl& c, THandler h) { c.OnEnter = h; });
}
inline TPropInfo OnExit() {
  return W::Event("OnExit", [](TWinControl& c, THandler h) { c.OnExit = h; });
}

inline Props Constraints() {
  auto one = [](const char* name, int (TSizeConstraints::*get)() const,
                void (TSizeConstraints::*set)(int)) {
    return C::Integer(
        name, [get](TControl& c) { return (c.Constraints().*get)(); },
        [set](TControl& c, int64_t v) { (c.Constraints().*set)(int(v)); }, {0, MaxPixels}, 0);
  };
  return {
      one("Constraints.MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight),
      one("Constraints.MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth),
      one("Constraints.MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight),
      one("Constraints.MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth)};
}

// A control's own font is written whole: read back, it starts from the parent's font, so a part
// left out for equalling a new font's would come back as the parent's.
inline Props Font() {
  Props font = {
      C::Enum(
          "Font.Charset", kCharset, [](TControl& c) { return c.Font().Charset(); },
          [](TControl& c, int64_t v) { c.Font().SetCharset(TFontCharset(v)); }),
      C::Color(
          "Font.Color", [](TControl& c) { return c.Font().Color(); },
          [](TControl& c, int64_t v) { c.Font().SetColor(TColor(v)); }),
      // Negative: the characters' height in pixels, positive: the cell's. Beyond a few thousand
      // pixels a line of text no longer fits a window, and the toolkit's metrics give out.
      C::Integer(
          "Font.Height", [](TControl& c) { return c.Font().Height(); },
          [](TControl& c, int64_t v) { c.Font().SetHeight(int(v)); },
          {-TFont::MaxHeight, TFont::MaxHeight}),
      C::String(
          "Font.Name", [](TControl& c) { return c.Font().Name(); },
          [](TControl& c, std::string v) { c.Font().SetName(v); }),
      C::Set(
          "Font.Style", kFontStyle,
          [](TControl& c) {
            int64_t bits = 0;
            for (int s = fsBold; s <= fsStrikeOut; ++s)
              if (c.Font().Style().Contains(TFontStyle(s))) bits |= int64_t(1) << s;
            return bits;
          },
          [](TControl& c, int64_t bits) {
            TFontStyles styles;
            for (int s = fsBold; s <= fsStrikeOut; ++s)
              if (bits & (int64_t(1) << s)) styles.Include(TFontStyle(s));
            c.Font().SetStyle(styles);
          }),
  };
  for (TPropInfo& p : font)
    p = StoredUnlessParent(std::move(p), &TControl::ParentFont);
  return font;
}

using CP = Published<TCustomPanel>;
// The panel's bevels. Without a declared default the outer one is always written: for a panel
// whose constructor sets another outer bevel than the declared one.
inline Props Bevels(std::optional<TBevelCut> outer) {
  return {CP::Enum(
              "BevelInner", kBevel, [](TCustomPanel& p) { return p.BevelInner(); },
              [](TCustomPanel& p, int64_t v) { p.SetBevelInner(TBevelCut(v)); }, bvNone),
          CP::Enum(
              "BevelOuter", kBevel, [](TCustomPanel& p) { return p.BevelOuter(); },
              [](TCustomPanel& p, int64_t v) { p.SetBevelOuter(TBevelCut(v)); },
              outer ? std::optional<int64_t>(*outer) : std::nullopt),
          CP::Integer(
              "BevelWidth", [](TCustomPanel& p) { return p.BevelWidth(); },
              [](TCustomPanel& p, int64_t v) { p.SetBevelWidth(int(v)); }, {0, MaxPixels}, 1)};
}
inline Props PanelBorder() {
  return {CP::Integer(
              "BorderWidth", [](TCustomPanel& p) { return p.BorderWidth(); },
              [](TCustomPanel& p, int64_t v) { p.SetBorderWidth(int(v)); }, {0, MaxPixels}, 0),
          CP::Enum(
              "BorderStyle", kBorderStyle, [](TCustomPanel& p) { return p.BorderStyle(); },
              [](TCustomPanel& p, int64_t v) { p.SetBorderStyle(TBorderStyle(v)); }, bsNone)};
}
inline TPropInfo FullRepaint() {
  return CP::Boolean(
      "FullRepaint", [](TCustomPanel& p) { return p.FullRepaint(); },
      [](TCustomPanel& p, bool v) { p.SetFullRepaint(v); }, true);
}

inline Props Join(std::initializer_list<Props> parts) {
  Props all;
  for (const Props& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

template <class T> std::function<TComponent*(TComponent*)> Factory() {
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

} // namespace published

} // namespace jumpersetup
