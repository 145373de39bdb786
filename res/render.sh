#!/bin/sh
# Renders the pictures in res/ from their hand-written SVG sources in res/src/.
# The PNGs are committed; the build uses them and does not run this script.
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick 6 (/usr/bin/convert).
#
#   res/src/MAINICON-32.svg      -> icons/MAINICON.png       32x32, 16-colour palette PNG
#   res/src/zarvel.svg           -> icons/MAINICON@2x.png    64x64
#                                   icons/MAINICON.ico       16, 32 (the 16-colour one), 48, 64, 256
#                                   icons/hicolor/{48x48,64x64,128x128}/apps/zarvel.png
#                                   icons/hicolor/scalable/apps/zarvel.svg
#                                   icons/web/zarvel-{192,512}.png  the web page's icons to install
#   res/src/zarvel-maskable.svg  -> icons/web/zarvel-maskable-512.png  the same, for a launcher's mask
#   res/src/bkNAME.svg           -> bitbtn/bkNAME-18.png     18x18
#   res/src/bkNAME@2x.svg        -> bitbtn/bkNAME-N.png      NxN for N = 23, 27, 32, 36 (drawn for
#                                                            36, crisp down to 23)
#   every button picture         -> bitbtn/bkNAME-N.bmp      the same pixels, 32-bit with alpha, for
#                                                            the Windows build
#
# The small sources use shape-rendering="crispEdges": every pixel is either fully
# covered or empty, so the glyphs stay pixel-crisp and the 32 px icon holds only
# the exact palette colours it was drawn with.
set -eu
cd "$(dirname "$0")"
CONVERT=/usr/bin/convert
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p icons bitbtn icons/hicolor/scalable/apps
for s in 48 64 128; do mkdir -p "icons/hicolor/${s}x${s}/apps"; done

# Application icon, 32 px, mapped onto the classic 16-colour VGA palette (plus transparency).
$CONVERT -size 1x1 \
    xc:'#000000' xc:'#0000aa' xc:'#00aa00' xc:'#00aaaa' \
    xc:'#aa0000' xc:'#aa00aa' xc:'#aa5500' xc:'#aaaaaa' \
    xc:'#555555' xc:'#5555ff' xc:'#55ff55' xc:'#55ffff' \
    xc:'#ff5555' xc:'#ff55ff' xc:'#ffff55' xc:'#ffffff' +append "$tmp/vga16.png"
rsvg-convert src/MAINICON-32.svg -w 32 -h 32 -o "$tmp/mainicon32.png"
# The source uses palette colours only; stop here if a pixel would change when mapped onto it.
$CONVERT "$tmp/mainicon32.png" -background black -alpha remove "$tmp/opaque.png"
$CONVERT "$tmp/opaque.png" +dither -remap "$tmp/vga16.png" "$tmp/remapped.png"
changed=$($CONVERT "$tmp/opaque.png" "$tmp/remapped.png" -metric AE -compare -format %[distortion] info:)
[ "$changed" = 0 ] || { echo "MAINICON-32.svg: $changed pixels outside the 16-colour palette" >&2; exit 1; }
$CONVERT "$tmp/mainicon32.png" -define png:bit-depth=4 -define png:color-type=3 -strip \
    PNG8:icons/MAINICON.png

# The same picture, scalable and in full colour, for high-DPI window icons and the icon theme.
rsvg-convert src/zarvel.svg -w 64 -h 64 -o "$tmp/m.png"
$CONVERT "$tmp/m.png" -strip icons/MAINICON@2x.png
for s in 48 64 128; do
    rsvg-convert src/zarvel.svg -w $s -h $s -o "$tmp/m.png"
    $CONVERT "$tmp/m.png" -strip "icons/hicolor/${s}x${s}/apps/zarvel.png"
done
cp src/zarvel.svg icons/hicolor/scalable/apps/zarvel.svg

# The web page's icons, which the browser takes when the page is installed.
mkdir -p icons/web
for s in 192 512; do
    rsvg-convert src/zarvel.svg -w $s -h $s -o "$tmp/m.png"
    $CONVERT "$tmp/m.png" -strip "icons/web/zarvel-$s.png"
done
rsvg-convert src/zarvel-maskable.svg -w 512 -h 512 -o "$tmp/m.png"
$CONVERT "$tmp/m.png" -strip icons/web/zarvel-maskable-512.png

# The Windows icon resource: every size Windows asks for, with the 16-colour drawing at 32.
for s in 16 48 64 256; do
    rsvg-convert src/zarvel.svg -w $s -h $s -o "$tmp/ico$s.png"
done
$CONVERT "$tmp/ico16.png" icons/MAINICON.png "$tmp/ico48.png" "$tmp/ico64.png" "$tmp/ico256.png" \
    icons/MAINICON.ico

# Button glyphs at the size of every scale from 1 to 2 in quarters (src/platform/Glyphs.h), each
# rendered from its vector source at that size rather than scaled from another rendition. Windows
# takes them as bitmaps, not icons: the program's icon must stay the first icon of the exe.
for name in bkOK bkRetry bkHelp bkClose; do
    for size in 18 23 27 32 36; do
        source="src/$name@2x.svg"
        [ "$size" != 18 ] || source="src/$name.svg"
        rsvg-convert "$source" -w $size -h $size -o "$tmp/g.png"
        $CONVERT "$tmp/g.png" -strip "bitbtn/$name-$size.png"
        $CONVERT "$tmp/g.png" -define bmp3:alpha=true "BMP3:bitbtn/$name-$size.bmp"
    done
done
