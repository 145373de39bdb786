#pragma once

// Font styles as the design names them (a set, combined with |).
enum TFontStyle { fsBold = 1, fsItalic = 2 };
