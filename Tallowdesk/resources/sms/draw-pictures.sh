#!/usr/bin/env bash
# Draws the pictures of the SMS rules page with ImageMagick; run it here to
# make them again.
set -euo pipefail
cd "$(dirname "$0")"
grey='#b4b9bf'
teal='#10bacb'

# A round badge of 60 x 60 in the colour, with white strokes on it.
badge() { # name colour draw...
  local name=$1 colour=$2
  shift 2
  convert -size 60x60 xc:none -fill "$colour" -stroke none -draw 'circle 30,30 30,3' \
    -fill none -stroke white -strokewidth 3 "$@" -depth 8 "PNG32:$name"
}
for state in off on; do
  colour=$grey suffix=''
  [ $state = on ] && colour=$teal suffix=2
  # Urge payment: a clock.
  badge "SMS_urge_payment$suffix.png" "$colour" -draw 'circle 30,30 30,15' -draw 'line 30,30 30,20' -draw 'line 30,30 37,33'
  # Delivery: a lorry.
  badge "SMS_delivery$suffix.png" "$colour" -draw 'rectangle 14,21 34,36' -draw 'polyline 34,25 41,25 46,31 46,36 34,36' \
    -fill white -draw 'circle 21,39 21,36' -draw 'circle 40,39 40,36'
  # Dispatch: a map pin.
  badge "SMS_dispatch$suffix.png" "$colour" -draw 'path "M 30,47 L 20,31 A 11,11 0 1,1 40,31 Z"' -draw 'circle 30,26 30,22'
  # Sign: a ticked form.
  badge "SMS_The_sign$suffix.png" "$colour" -draw 'rectangle 18,15 42,45' -draw 'polyline 23,30 28,36 37,24'
  # Care: a heart.
  badge "SMS_Confirmation$suffix.png" "$colour" -fill white -stroke none \
    -draw 'path "M 30,44 L 17,31 A 7,7 0 0,1 30,21 A 7,7 0 0,1 43,31 Z"'
done

# The dotted line between two pictures.
convert -size 60x60 xc:none -stroke "$grey" -strokewidth 2 -draw 'stroke-dasharray 4 4 line 30,0 30,60' -depth 8 PNG32:SMS_msg_line.png

# The switch: a pill with its knob at the right (on) or the left (off).
convert -size 78x26 xc:none -fill '#3cb878' -draw 'roundrectangle 0,0 77,25 12,12' \
  -fill white -draw 'circle 64,13 64,3' -depth 8 PNG32:SMS_OpenPic.png
convert -size 78x26 xc:none -fill '#e3e5e8' -stroke '#c8ccd0' -draw 'roundrectangle 0,0 77,25 12,12' \
  -fill white -draw 'circle 13,13 13,3' -depth 8 PNG32:SMS_ClosePic.png

# The set button: a gear.
convert -size 30x29 xc:none -stroke '#35a6c5' -strokewidth 4 \
  -draw 'line 15,2 15,27' -draw 'line 2,14 28,14' -draw 'line 6,5 24,23' -draw 'line 24,5 6,23' \
  -stroke none -fill '#35a6c5' -draw 'circle 15,14 15,5' -fill white -draw 'circle 15,14 15,10' -depth 8 PNG32:ico_setting.png
