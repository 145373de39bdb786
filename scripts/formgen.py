#!/usr/bin/env python3
"""Turns a window's design (.ui) into the C++ that builds it, as uic does for Qt Designer's.

    formgen.py DESIGN.ui [OUTPUT.h] [--page TEMPLATE.html INDEX.html DESIGN.css SCRIPT]

The output is a class template Design::<class>, the same for every back end: its members are the
design's controls, and its setupUi(Form) builds them through the platform's classes and setters
and binds each control's event to the form's handler of the name the design gives, as a pointer
to a member function: a name the form lacks fails the build.

For the browser, --page also writes the form as the page's HTML into a copy of the page's
template, with its geometry and fonts in a stylesheet, so that the page shows the form before the
program has loaded; the program then takes these elements over.
"""
import argparse
import html
import sys
import xml.etree.ElementTree as ET

KINDS = {"TForm", "TPanel", "TLabel", "TGroupBox", "TEdit", "TBitBtn"}
EVENTS = {"OnClick": "TNotifyEvent", "OnKeyPress": "TKeyPressEvent"}
# The events each kind of control offers.
KIND_EVENTS = {"TBitBtn": {"OnClick"}, "TEdit": {"OnKeyPress"}}
# The properties each kind takes, beside geometry, fonts and events.
KIND_PROPERTIES = {
    "TForm": {"windowTitle", "BorderStyle", "Position", "PixelsPerInch", "TextHeight"},
    "TPanel": {"text"},
    "TLabel": {"text", "alignment", "wordWrap", "AutoSize", "buddy"},
    "TGroupBox": {"title"},
    "TEdit": {"text", "maxLength", "readOnly", "inputMethodHints"},
    "TBitBtn": {"Caption", "Kind"},
}
COMMON = {"geometry", "FontName", "FontHeight", "FontStyle", "FontColor"}


class DesignError(Exception):
    pass


def cpp_string(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= code < 127:
            out.append(ch)
        elif code < 32:
            out.append("\\x%02X\" \"" % code)
        elif code <= 0xFFFF:
            out.append("\\u%04x" % code)
        else:
            out.append("\\U%08x" % code)
    return '"' + "".join(out) + '"'


def value(prop):
    """A property's value as Python data."""
    node = prop[0]
    tag = node.tag
    if tag in ("string", "cstring", "enum", "set"):
        return node.text or ""
    if tag == "number":
        return int(node.text)
    if tag == "bool":
        return node.text == "true"
    if tag == "rect":
        return tuple(int(node.find(k).text) for k in ("x", "y", "width", "height"))
    if tag == "color":
        return tuple(int(node.find(k).text) for k in ("red", "green", "blue"))
    raise DesignError("property %s: values of type <%s> are not supported" % (prop.get("name"), tag))


class Control:
    def __init__(self, node, parent):
        self.kind = node.get("class")
        self.name = node.get("name")
        self.parent = parent
        if self.kind not in KINDS:
            raise DesignError("%s: unknown kind %s" % (self.name, self.kind))
        self.props = {}
        for prop in node.findall("property"):
            name = prop.get("name")
            allowed = COMMON | KIND_PROPERTIES[self.kind] | KIND_EVENTS.get(self.kind, set())
            if name not in allowed:
                raise DesignError("%s: %s has no property %s" % (self.name, self.kind, name))
            self.props[name] = value(prop)
        self.children = [Control(child, self) for child in node.findall("widget")]

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def load(path):
    root = ET.parse(path).getroot()
    form_class = root.findtext("class")
    form = Control(root.find("widget"), None)
    if form.kind != "TForm":
        raise DesignError("the design's top-level widget must be a TForm")
    controls = {c.name: c for c in form.walk()}
    tab_order = [t.text for t in root.findall("tabstops/tabstop")]
    for name in tab_order:
        if name not in controls or controls[name] is form:
            raise DesignError("tab stop %s: no such control" % name)
    for c in form.walk():
        buddy = c.props.get("buddy")
        if buddy is not None and buddy not in controls:
            raise DesignError("%s: buddy %s: no such control" % (c.name, buddy))
    return form_class, form, tab_order


def digits_only(c):
    return "Qt::ImhDigitsOnly" in c.props.get("inputMethodHints", "")


def bindings(form):
    for c in form.walk():
        for event, delegate in EVENTS.items():
            if event in c.props:
                yield c, event, delegate, c.props[event]


def header(design, form_class):
    return [
        "// Generated from %s by scripts/formgen.py: edit the design, not this file." % design,
        "#pragma once",
        "",
    ]


ALIGNMENTS = {"AlignLeft": "taLeftJustify", "AlignHCenter": "taCenter", "AlignRight": "taRightJustify"}


def emit(design, form_class, form, tab_order):
    lines = header(design, form_class) + [
        '#include "platform/Buttons.h"',
        '#include "platform/ExtCtrls.h"',
        '#include "platform/Forms.h"',
        '#include "platform/StdCtrls.h"',
        "",
        "namespace Design {",
        "",
        "template <class TOwner> class %s {" % form_class,
        "protected:",
    ]
    controls = [c for c in form.walk() if c is not form]
    for c in controls:
        lines.append("    %s* %s = nullptr;" % (c.kind, c.name))
    lines += ["", "    void setupUi(TOwner* Form)", "    {"]

    def font(c, target):
        if "FontName" not in c.props:
            return
        styles = [s.strip() for s in c.props.get("FontStyle", "").split("|") if s.strip()]
        style = " | ".join(styles) if styles else "0"
        colour = c.props.get("FontColor")
        colour_arg = ", TColor(%d, %d, %d)" % colour if colour else ""
        lines.append("        %s->SetFont(TFont(%s, %d, %s%s));"
                     % (target, cpp_string(c.props["FontName"]), c.props["FontHeight"], style, colour_arg))

    p = form.props
    lines.append('        Form->SetName("%s");' % form.name)
    if "windowTitle" in p:
        lines.append("        Form->SetCaption(%s);" % cpp_string(p["windowTitle"]))
    if "geometry" in p:
        lines.append("        Form->SetClientSize(%d, %d);" % p["geometry"][2:])
    for prop, setter in (("BorderStyle", "SetBorderStyle"), ("Position", "SetPosition")):
        if prop in p:
            lines.append("        Form->%s(%s);" % (setter, p[prop]))
    for prop, setter in (("PixelsPerInch", "SetPixelsPerInch"), ("TextHeight", "SetTextHeight")):
        if prop in p:
            lines.append("        Form->%s(%d);" % (setter, p[prop]))
    font(form, "Form")

    for c in controls:
        n = c.name
        lines.append("")
        lines.append("        %s = new %s(Form);" % (n, c.kind))
        lines.append('        %s->SetName("%s");' % (n, n))
        if c.parent is not form:
            lines.append("        %s->SetParent(%s);" % (n, c.parent.name))
        if "geometry" in c.props:
            lines.append("        %s->SetBounds(%d, %d, %d, %d);" % ((n,) + c.props["geometry"]))
        if "Kind" in c.props:
            lines.append("        %s->SetKind(%s);" % (n, c.props["Kind"]))
        for prop in ("text", "title", "Caption"):
            if prop in c.props:
                setter = "SetText" if c.kind == "TEdit" else "SetCaption"
                lines.append("        %s->%s(%s);" % (n, setter, cpp_string(c.props[prop])))
        if "alignment" in c.props:
            for flag, alignment in ALIGNMENTS.items():
                if flag in c.props["alignment"]:
                    lines.append("        %s->SetAlignment(%s);" % (n, alignment))
        for prop, setter in (("wordWrap", "SetWordWrap"), ("AutoSize", "SetAutoSize"),
                             ("readOnly", "SetReadOnly")):
            if prop in c.props:
                lines.append("        %s->%s(%s);" % (n, setter, "true" if c.props[prop] else "false"))
        if "maxLength" in c.props:
            lines.append("        %s->SetMaxLength(%d);" % (n, c.props["maxLength"]))
        if digits_only(c):
            lines.append("        %s->SetDigitsOnlyHint(true);" % n)
        font(c, n)
    for c in controls:
        if "buddy" in c.props:
            lines.append("        %s->SetFocusControl(%s);" % (c.name, c.props["buddy"]))
    lines.append("")
    for c, event, delegate, handler in bindings(form):
        lines.append("        %s->%s = %s::Of<&TOwner::%s>(Form);" % (c.name, event, delegate, handler))
    if tab_order:
        lines.append("        Form->SetTabOrder({%s});" % ", ".join(tab_order))
    lines += ["    }", "};", "", "} // namespace Design", ""]
    return lines


# What a kind brings on the page when the design gives no caption: the platform's own captions
# (platform/ButtonKinds.cpp); the program sets them again as it takes the form over.
# The sizes each button picture is drawn at (platform/Glyphs.h), the design's first.
GLYPH_RENDITIONS = [18, 23, 27, 32, 36]
KIND_CAPTIONS = {"bkOK": "OK", "bkHelp": "&Hilfe", "bkClose": "&Schlie\u00dfen", "bkRetry": "&Wiederholen"}


def caption_html(caption):
    """A caption with its access letter underlined, and its shortcut ("Alt+A") or None."""
    out, key, i = [], None, 0
    while i < len(caption):
        ch = caption[i]
        if ch == "&" and i + 1 < len(caption):
            i += 1
            ch = caption[i]
            if ch != "&" and key is None:
                key = ch
                out.append("<u>%s</u>" % html.escape(ch))
                i += 1
                continue
        out.append(html.escape(ch))
        i += 1
    return "".join(out), ("Alt+" + key.upper()) if key else None


def css_font(c):
    if "FontName" not in c.props:
        return []
    styles = c.props.get("FontStyle", "")
    rules = ['font-family: "%s", sans-serif' % c.props["FontName"],
             "font-size: %dpx" % c.props["FontHeight"],
             "font-weight: %s" % ("bold" if "fsBold" in styles else "normal"),
             "font-style: %s" % ("italic" if "fsItalic" in styles else "normal")]
    if "FontColor" in c.props:
        rules.append("color: rgb(%d %d %d)" % c.props["FontColor"])
    return rules


def page(form, template, script):
    """The page's HTML with the form in it, and the stylesheet of its geometry and fonts."""
    css = []

    def element(c, depth):
        pad = "  " * depth
        p = c.props
        attrs = 'id="%s" class="%s"' % (c.name, c.kind)
        rules = []
        if "geometry" in p:
            x, y, w, h = p["geometry"]
            auto = c.kind == "TLabel" and p.get("AutoSize", True)
            rules += ["left: %dpx" % x, "top: %dpx" % y,
                      "width: %s" % ("auto" if auto and not p.get("wordWrap") else "%dpx" % w),
                      "height: %s" % ("auto" if auto else "%dpx" % h)]
        rules += css_font(c)
        if c.kind == "TLabel":
            align = p.get("alignment", "")
            rules.append("text-align: %s" % ("center" if "AlignHCenter" in align else
                                             "right" if "AlignRight" in align else "left"))
            rules.append("white-space: %s" % ("normal" if p.get("wordWrap") else "nowrap"))
        css.append("#%s { %s; }" % (c.name, "; ".join(rules)))
        text = html.escape(p.get("text", p.get("title", "")))
        if c.kind == "TPanel":
            return '%s<div %s><h1>%s</h1></div>' % (pad, attrs, text)
        if c.kind == "TLabel":
            if "buddy" in p:
                return '%s<label %s for="%s">%s</label>' % (pad, attrs, p["buddy"], text)
            return '%s<div %s>%s</div>' % (pad, attrs, text)
        if c.kind == "TGroupBox":
            inner = "\n".join(element(child, depth + 1) for child in c.children)
            return '%s<fieldset %s><legend>%s</legend>\n%s\n%s</fieldset>' % (pad, attrs, text, inner, pad)
        if c.kind == "TEdit":
            extra = ' maxlength="%d"' % p["maxLength"] if "maxLength" in p else ""
            extra += " readonly" if p.get("readOnly") else ""
            extra += ' inputmode="numeric"' if digits_only(c) else ""
            # Enter clicks the form's default button.
            return ('%s<input %s type="text" value="%s" autocomplete="off" spellcheck="false"'
                    ' enterkeyhint="go"%s>'
                    % (pad, attrs, html.escape(p.get("text", "")), extra))
        if c.kind == "TBitBtn":
            kind = p.get("Kind", "bkCustom")
            caption, shortcut = caption_html(p.get("Caption") or KIND_CAPTIONS.get(kind, ""))
            if shortcut:
                attrs += ' aria-keyshortcuts="%s"' % shortcut
            glyph = ""
            if kind in KIND_CAPTIONS:
                srcset = ", ".join("bitbtn/%s-%d.png %dw" % (kind, size, size) for size in GLYPH_RENDITIONS)
                glyph = ('<img src="bitbtn/%s-%d.png" srcset="%s" sizes="%dpx" alt="" width="%d" height="%d">'
                         % (kind, GLYPH_RENDITIONS[0], srcset, GLYPH_RENDITIONS[0], GLYPH_RENDITIONS[0],
                            GLYPH_RENDITIONS[0]))
            return '%s<button %s type="button">%s<span>%s</span></button>' % (pad, attrs, glyph, caption)
        raise DesignError("%s: no page element for %s" % (c.name, c.kind))

    p = form.props
    title = html.escape(p.get("windowTitle", ""))
    width, height = p["geometry"][2:] if "geometry" in p else (0, 0)
    css.insert(0, "#%s { width: %dpx; height: %dpx; %s; }"
               % (form.name, width, height, "; ".join(css_font(form))))
    centred = " centred" if p.get("Position") == "poScreenCenter" else ""
    body = "\n".join(element(c, 2) for c in form.children)
    markup = ('<form id="%s" class="TForm%s" inert tabindex="-1" aria-label="%s">\n%s\n    </form>'
              % (form.name, centred, title, body))
    text = template.replace("@TITLE@", title).replace("@SCRIPT@", script).replace("@FORM@", markup)
    return text, "\n".join(css) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("design")
    parser.add_argument("output", nargs="?")
    parser.add_argument("--page", nargs=4, metavar=("TEMPLATE", "HTML", "CSS", "SCRIPT"))
    args = parser.parse_args()
    try:
        form_class, form, tab_order = load(args.design)
        for c, event, _, _ in bindings(form):
            if event not in KIND_EVENTS.get(c.kind, set()):
                raise DesignError("%s: %s has no event %s" % (c.name, c.kind, event))
    except (DesignError, ET.ParseError) as error:
        sys.exit("%s: %s" % (args.design, error))
    name = args.design.replace("\\", "/").rsplit("/", 1)[-1]
    text = "\n".join(emit(name, form_class, form, tab_order))
    if args.output:
        with open(args.output, "w", encoding="utf-8", newline="\n") as out:
            out.write(text)
    if args.page:
        template, html_path, css_path, script = args.page
        with open(template, encoding="utf-8") as source:
            markup, css = page(form, source.read(), script)
        for path, content in ((html_path, markup), (css_path, css)):
            with open(path, "w", encoding="utf-8", newline="\n") as out:
                out.write(content)


if __name__ == "__main__":
    main()
