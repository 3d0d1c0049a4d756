#!/usr/bin/env bash
# Makes the celebrity's quotation clips from the quotation table: each row's
# text (WenBen) spoken by espeak-ng's Mandarin voice, compressed to a small
# mono Ogg Vorbis file at Sounds/<Path>.ogg. The clips are shipped; neither
# the build nor the tests run this. Needs espeak-ng and ffmpeg (Debian).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
res="$root/content/Assets/GameResources"
table="$res/DataTables/MuQingHeYuLu.txt"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Columns after the ignored first one: 1 Id, 2 Path, ..., 5 WenBen.
# Tabs are whitespace to read, so the columns are cut by awk.
awk -F'\t' '!/^#/ && $2 != "" { print $3 "\t" $6 }' "$table" | while IFS=$'\t' read -r path text; do
  out="$res/Sounds/$path.ogg"
  mkdir -p "$(dirname "$out")"
  espeak-ng -v cmn -s 150 -p 62 -w "$tmp/clip.wav" "$text"
  ffmpeg -nostdin -loglevel error -y -i "$tmp/clip.wav" -ac 1 -ar 16000 -c:a libvorbis -q:a 0 "$out"
  echo "$out"
done
