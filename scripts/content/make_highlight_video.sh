#!/usr/bin/env bash
# Makes the celebrity's highlight clip "MYZVideo": four seconds of a soft
# pastel stage with a spotlight sweeping across and 穆青禾's name, 240 x 426
# at 15 pictures a second, H.264 in MP4 without sound. The clip is shipped;
# neither the build nor the tests run this. Needs ffmpeg (Debian).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
res="$root/content/Assets/GameResources"
out="$res/Videos/MYZVideo.mp4"
# The shipped font holds only the glyphs of the game's texts; the system one has all.
font="/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
mkdir -p "$(dirname "$out")"
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "color=c=0xFBE3EA:s=240x426:r=15:d=4" \
  -vf "geq=r='251-10*exp(-((X-W*(0.15+0.7*T/4))^2+(Y-H*0.45)^2)/3000)':g='227-30*exp(-((X-W*(0.15+0.7*T/4))^2+(Y-H*0.45)^2)/3000)':b='234+15*Y/H',\
drawbox=x=0:y=ih*0.72:w=iw:h=ih*0.28:color=0xF3C9D6@0.9:t=fill,\
drawtext=fontfile='$font':text='穆青禾':fontsize=34:fontcolor=0x6A3048:x=(w-tw)/2:y=h*0.76,\
drawtext=fontfile='$font':text='高光时刻':fontsize=22:fontcolor=0xA05070:x=(w-tw)/2:y=h*0.86" \
  -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -movflags +faststart -an "$out"
echo "$out"
