#!/usr/bin/env bash
# Draws the pictures of the home page with ImageMagick;
# run it here to make them again.
set -euo pipefail
cd "$(dirname "$0")"
teal='#079cb3'
png() { # size name draw...
  local size=$1 name=$2
  shift 2
  convert -size "$size" xc:none "$@" -depth 8 -define png:exclude-chunks=date,time "PNG32:$name"
}

# Heading pictures of the home page's bands.
# To-do: a clock.
png 21x22 index-clock.png -fill none -stroke "$teal" -strokewidth 2 -draw 'circle 10,11 10,2' \
  -draw 'line 10,11 10,5' -draw 'line 10,11 15,13'
# Update notice: a circular arrow.
png 20x18 index-update.png -fill none -stroke "$teal" -strokewidth 2 -draw 'arc 2,1 17,16 200,500' \
  -fill "$teal" -stroke none -draw 'polygon 3,2 3,9 9,6'
# First-use guide: a star.
png 23x22 index-new.png -fill "$teal" -stroke none \
  -draw 'polygon 11,1 14,8 22,8 16,13 18,21 11,16 4,21 6,13 0,8 8,8'
# Business statistics: three bars.
png 26x21 index-count.png -fill "$teal" -stroke none \
  -draw 'rectangle 2,12 7,20' -draw 'rectangle 10,6 15,20' -draw 'rectangle 18,1 23,20'

# The steps of the guide: round badges of 46 x 46 with white strokes.
badge() { # name draw...
  local name=$1
  shift
  png 46x46 "$name" -fill "$teal" -stroke none -draw 'circle 23,23 23,1' \
    -fill none -stroke white -strokewidth 2 "$@"
}
# Add a shop: a shop front.
badge news-img1.png -draw 'polyline 12,19 15,12 31,12 34,19 12,19' -draw 'rectangle 14,19 32,33' -draw 'rectangle 20,25 26,33'
# Couriers: a parcel.
badge news-img2.png -draw 'rectangle 13,16 33,32' -draw 'line 13,22 33,22' -draw 'line 23,16 23,22'
# Printing: a printer.
badge news-img3.png -draw 'rectangle 16,11 30,18' -draw 'rectangle 12,18 34,28' -draw 'rectangle 16,25 30,34'
# SMS: a speech bubble.
badge message_img.png -draw 'roundrectangle 11,13 35,29 4,4' -draw 'polyline 17,29 15,35 22,29' \
  -fill white -stroke none -draw 'circle 17,21 17,19' -draw 'circle 23,21 23,19' -draw 'circle 29,21 29,19'

# The arrow between two steps.
png 34x72 news-img4.png -fill none -stroke '#b5d8e0' -strokewidth 3 -draw 'polyline 10,24 22,36 10,48'

# The service panel's two links: a white button with a picture and a caption.
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
button() { # name caption draw...
  local name=$1 caption=$2
  shift 2
  png 100x46 "$name" -fill white -stroke none -draw 'roundrectangle 0,3 99,42 6,6' \
    -fill "$teal" -stroke none "$@" \
    -font "$font" -pointsize 13 -fill "$teal" -draw "text 40,29 '$caption'"
}
# Messenger: a speech bubble.
button ask_qq.png '在线咨询' -draw 'roundrectangle 8,12 34,30 5,5' -draw 'polygon 14,29 12,36 21,29' \
  -fill white -draw 'circle 15,21 15,19' -draw 'circle 21,21 21,19' -draw 'circle 27,21 27,19'
# Microblog: an open envelope of news.
button ask_weibo.png '官方微博' -draw 'circle 21,23 21,11' \
  -fill white -draw 'rectangle 14,18 28,20' -draw 'rectangle 14,22 28,24' -draw 'rectangle 14,26 24,28'
