#!/usr/bin/env python3
"""The design generator: what it refuses, and that a handler name the form lacks fails the build.

    formgen_test.py FORMGEN SOURCE_DIR [MINGW_CXX]

With MINGW_CXX, a small form is compiled for Windows against the platform's headers: once with all
its handlers, once with one missing, which must not compile.
"""
import os
import subprocess
import sys
import tempfile
import unittest

FORMGEN, SOURCE_DIR = sys.argv[1], sys.argv[2]
MINGW_CXX = sys.argv[3] if len(sys.argv) > 3 and not sys.argv[3].endswith("NOTFOUND") else None

DESIGN = """<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TProbe</class>
 <widget class="TForm" name="Probe">
  <property name="geometry"><rect><x>0</x><y>0</y><width>100</width><height>60</height></rect></property>
  {form_extra}
  <widget class="TBitBtn" name="BtnOk">
   <property name="geometry"><rect><x>8</x><y>8</y><width>80</width><height>24</height></rect></property>
   <property name="Kind"><enum>bkOK</enum></property>
   <property name="OnClick" stdset="0"><cstring>{handler}</cstring></property>
  </widget>
  <widget class="TEdit" name="EdtText">
   <property name="text"><string notr="true">Gr\u00fc\u00dfe "x"</string></property>
   {edit_extra}
  </widget>
 </widget>
 <tabstops><tabstop>{tabstop}</tabstop></tabstops>
</ui>
"""

FORM = """#include "probe_design.h"
class TProbe : public TForm, private Design::TProbe<TProbe> {
public:
    TProbe() { setupUi(this); }
    void BtnOkClick(TObject* Sender);
};
"""


def design(handler="BtnOkClick", tabstop="EdtText", form_extra="", edit_extra=""):
    return DESIGN.format(handler=handler, tabstop=tabstop, form_extra=form_extra,
                         edit_extra=edit_extra)


class Generator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def generate(self, text):
        ui = os.path.join(self.dir.name, "probe.ui")
        out = os.path.join(self.dir.name, "probe_design.h")
        with open(ui, "w", encoding="utf-8") as f:
            f.write(text)
        run = subprocess.run([sys.executable, FORMGEN, ui, out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return run, ""
        with open(out, encoding="utf-8") as f:
            return run, f.read()

    def test_designs_it_refuses(self):
        cases = [
            ("a kind the platform lacks", design().replace('"TEdit"', '"TComboBox"'), "unknown kind"),
            ("a property the kind lacks", design(edit_extra='<property name="Kind"><enum>bkOK</enum></property>'),
             "has no property Kind"),
            ("an event the kind lacks", design(edit_extra='<property name="OnClick"><cstring>X</cstring></property>'),
             "has no property OnClick"),
            ("a tab stop naming no control", design(tabstop="EdtNirgends"), "no such control"),
            ("a value type it cannot read", design(form_extra='<property name="TextHeight"><double>13</double></property>'),
             "not supported"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                run, _ = self.generate(text)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(message, run.stderr)

    def test_bindings_are_member_function_pointers(self):
        run, header = self.generate(design())
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("BtnOk->OnClick = TNotifyEvent::Of<&TOwner::BtnOkClick>(Form);", header)

    def test_texts_reach_the_code_exactly(self):
        run, header = self.generate(design())
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(r'EdtText->SetText("Gr\u00fc\u00dfe \"x\"");', header)
        self.assertIn("Form->SetTabOrder({EdtText});", header)

    @unittest.skipUnless(MINGW_CXX, "no mingw-w64 compiler given")
    def test_a_handler_the_form_lacks_fails_the_windows_build(self):
        source = os.path.join(self.dir.name, "probe.cpp")
        with open(source, "w") as f:
            f.write(FORM)
        for handler, compiles in (("BtnOkClick", True), ("BtnFehltClick", False)):
            with self.subTest(handler=handler):
                run, _ = self.generate(design(handler=handler))
                self.assertEqual(run.returncode, 0, run.stderr)
                build = subprocess.run(
                    [MINGW_CXX, "-std=c++20", "-fsyntax-only", "-I", os.path.join(SOURCE_DIR, "src"),
                     "-I", self.dir.name, source],
                    capture_output=True, text=True)
                self.assertEqual(build.returncode == 0, compiles, build.stderr)
                if not compiles:
                    self.assertIn("BtnFehltClick", build.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)
