#pragma once
// Property makers shared by every class that publishes the platform's own properties.

#include "platform/controls.h"
#include "platform/streaming.h"

namespace published {

inline const TEnumInfo kAlign{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
inline const TEnumInfo kAnchors{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
inline const TEnumInfo kAlignment{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
inline const TEnumInfo kLayout{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};
inline const TEnumInfo kBevel{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
inline const TEnumInfo kFormStyle{"TFormStyle", {"fsNormal", "fsStayOnTop"}};
inline const TEnumInfo kBorderStyle{"TFormBorderStyle",
                             {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
inline const TEnumInfo kPosition{"TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                        "poScreenCenter", "poMainFormCenter"}};
inline const TEnumInfo kWindowState{"TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"}};
inline const TEnumInfo kComboStyle{"TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList"}};
inline const TEnumInfo kScrollStyle{"TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
inline const TEnumInfo kCharset{"TFontCharset", {"ANSI_CHARSET", "DEFAULT_CHARSET"}};
inline const TEnumInfo kFontStyle{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};

using C = Published<TControl>;
using W = Published<TWinControl>;
using Props = std::vector<TPropInfo>;

inline TPropInfo Align(TAlign def = alNone) {
  return C::Enum("Align", kAlign, [](TControl& c) { return c.Align(); },
                 [](TControl& c, int64_t v) { c.SetAlign(TAlign(v)); }, def);
}
inline TPropInfo Anchors() {
  return C::Set("Anchors", kAnchors, [](TControl& c) { return c.Anchors(); },
                [](TControl& c, int64_t v) { c.SetAnchors(TAnchors(v)); }, akLeft | akTop);
}
inline TPropInfo Caption() {
  return C::String("Caption", [](TControl& c) { return c.Caption(); },
                   [](TControl& c, std::string v) { c.SetCaption(v); }, std::string());
}
// A colour or font taken from the parent is the parent's to store: written out, it would detach
// the control from its parent when read back.
inline TPropInfo StoredUnlessParent(TPropInfo info, bool (TControl::*parentFlag)() const) {
  info.Stored = [parentFlag](TComponent* c) { return !(C::Self(c).*parentFlag)(); };
  return info;
}

inline TPropInfo Color(TColor def) {
  return StoredUnlessParent(C::Color("Color", [](TControl& c) { return c.Color(); },
                                     [](TControl& c, int64_t v) { c.SetColor(TColor(v)); }, def),
                            &TControl::ParentColor);
}
inline TPropInfo Enabled() {
  return C::Boolean("Enabled", [](TControl& c) { return c.Enabled(); }, [](TControl& c, bool v) { c.SetEnabled(v); }, true);
}
inline TPropInfo Visible(bool def = true) {
  return C::Boolean("Visible", [](TControl& c) { return c.Visible(); }, [](TControl& c, bool v) { c.SetVisible(v); }, def);
}
inline TPropInfo ParentColor(bool def) {
  return C::Boolean("ParentColor", [](TControl& c) { return c.ParentColor(); },
                    [](TControl& c, bool v) { c.SetParentColor(v); }, def);
}
inline TPropInfo ParentFont() {
  return C::Boolean("ParentFont", [](TControl& c) { return c.ParentFont(); },
                    [](TControl& c, bool v) { c.SetParentFont(v); }, true);
}
inline TPropInfo TabOrder() {
  return W::Integer("TabOrder", [](TWinControl& c) { return c.TabOrder(); },
                    [](TWinControl& c, int64_t v) { c.SetTabOrder(int(v)); }, -1);
}
inline TPropInfo OnClick() {
  return C::Event("OnClick", [](TControl& c, THandler h) { c.OnClick = h; });
}
inline TPropInfo OnEnter() {
  return W::Event("OnEnter", [](TWinControl& c, THandler h) { c.OnEnter = h; });
}
inline TPropInfo OnExit() {
  return W::Event("OnExit", [](TWinControl& c, THandler h) { c.OnExit = h; });
}

inline Props Constraints() {
  auto one = [](const char* name, int (TSizeConstraints::*get)() const, void (TSizeConstraints::*set)(int)) {
    return C::Integer(name, [get](TControl& c) { return (c.Constraints().*get)(); },
                      [set](TControl& c, int64_t v) { (c.Constraints().*set)(int(v)); }, 0);
  };
  return {one("Constraints.MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight),
          one("Constraints.MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth),
          one("Constraints.MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight),
          one("Constraints.MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth)};
}

inline Props Font() {
  TFont defaults;
  Props font = {
      C::Enum("Font.Charset", kCharset, [](TControl& c) { return c.Font().Charset(); },
              [](TControl& c, int64_t v) { c.Font().SetCharset(TFontCharset(v)); }, defaults.Charset()),
      C::Color("Font.Color", [](TControl& c) { return c.Font().Color(); },
               [](TControl& c, int64_t v) { c.Font().SetColor(TColor(v)); }, defaults.Color()),
      C::Integer("Font.Height", [](TControl& c) { return c.Font().Height(); },
                 [](TControl& c, int64_t v) { c.Font().SetHeight(int(v)); }, defaults.Height()),
      C::String("Font.Name", [](TControl& c) { return c.Font().Name(); },
                [](TControl& c, std::string v) { c.Font().SetName(v); }, defaults.Name()),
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
          },
          0),
  };
  for (TPropInfo& p : font) p = StoredUnlessParent(std::move(p), &TControl::ParentFont);
  return font;
}

inline Props Join(std::initializer_list<Props> parts) {
  Props all;
  for (const Props& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}


template <class T> std::function<TComponent*(TComponent*)> Factory() {
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

} // namespace published
