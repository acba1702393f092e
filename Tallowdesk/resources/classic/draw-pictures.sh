#!/usr/bin/env bash
# Draws the pictures of the older controls (panel, picture buttons, loading
# overlay) with ImageMagick; run it here to make them again.
set -euo pipefail
cd "$(dirname "$0")"
teal='#1ea682'

# The panel's background: a pale ground with a teal band at the top and a
# thin frame, drawn at 900 x 830 and stretched to the panel.
convert -size 900x830 gradient:'#ffffff'-'#e6f4f0' \
  -fill "$teal" -stroke none -draw 'rectangle 0,0 899,39' \
  -fill none -stroke "$teal" -strokewidth 2 -draw 'rectangle 1,1 898,828' \
  -fill '#cfe9e1' -stroke none -draw 'roundrectangle 40,80 860,790 16,16' \
  -fill '#ffffff' -draw 'roundrectangle 46,86 854,784 12,12' \
  -depth 8 PNG32:widget.png

# A maximise button as a strip of four 28 x 24 frames: normal, hover,
# pressed, disabled. The hover and pressed pictures hold the same strip.
convert -size 112x24 xc:none \
  -fill '#ffffff' -stroke '#9aa5ad' -draw 'roundrectangle 0,0 27,23 4,4' \
  -fill none -stroke '#55606a' -strokewidth 2 -draw 'rectangle 8,6 19,17' \
  -fill '#d8f2ea' -stroke "$teal" -strokewidth 1 -draw 'roundrectangle 28,0 55,23 4,4' \
  -fill none -stroke "$teal" -strokewidth 2 -draw 'rectangle 36,6 47,17' \
  -fill "$teal" -stroke '#137a5f' -strokewidth 1 -draw 'roundrectangle 56,0 83,23 4,4' \
  -fill none -stroke white -strokewidth 2 -draw 'rectangle 64,7 75,18' \
  -fill '#eeeeee' -stroke '#c8c8c8' -strokewidth 1 -draw 'roundrectangle 84,0 111,23 4,4' \
  -fill none -stroke '#c0c0c0' -strokewidth 2 -draw 'rectangle 92,6 103,17' \
  -depth 8 PNG32:PI_Max.png
cp PI_Max.png PI_Max_hover.png
cp PI_Max.png PI_Max_pressed.png

# A close button of 24 x 24 in three pictures.
close_button() { # file ground cross
  convert -size 24x24 xc:none -fill "$2" -stroke none -draw 'circle 12,12 12,1' \
    -stroke "$3" -strokewidth 2 -draw 'line 8,8 16,16' -draw 'line 16,8 8,16' -depth 8 "PNG32:$1"
}
close_button pb_close.png '#e3e5e8' '#55606a'
close_button pb_close_hover.png '#f26b5b' white
close_button pb_close_pressed.png '#c0392b' white

# The busy animations: twelve dots on a ring, the lit one going round with
# a fading tail, on a clear ground; 64 x 64 and 96 x 96, twelve
# frames looping for ever.
dots() { # size lit: one "colour circle" line per dot
  awk -v size="$1" -v lit="$2" 'BEGIN {
    p = 3.14159265 / 180; c = size / 2; r = size * 3 / 8; d = size / 14
    split("#1ea682 #4bb89a #78cab2 #a5dcca", tail, " ")
    for (k = 0; k < 12; k++) {
      back = (lit - k + 12) % 12; colour = back < 4 ? tail[back + 1] : "#d6ece5"
      x = c + r * cos((k * 30 - 90) * p); y = c + r * sin((k * 30 - 90) * p)
      printf "%s circle %.2f,%.2f %.2f,%.2f\n", colour, x, y, x + d, y }
  }'
}
spinner() { # size file
  local size=$1 file=$2
  local frames=()
  for i in $(seq 0 11); do
    local f args=()
    f=$(mktemp --suffix=.png)
    while read -r colour shape; do
      args+=(-fill "$colour" -draw "$shape")
    done < <(dots "$size" "$i")
    convert -size "${size}x${size}" xc:none -stroke none "${args[@]}" "PNG32:$f"
    frames+=("$f")
  done
  convert -delay 8 -loop 0 -dispose background "${frames[@]}" "GIF:$file"
  rm -f "${frames[@]}"
}
spinner 64 refresh_01.gif
spinner 96 refresh_02.gif
