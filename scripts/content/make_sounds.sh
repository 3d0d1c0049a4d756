#!/usr/bin/env bash
# Makes the game's music loops and UI sounds with sox (SL_SETUP_CONTENT=1
# bash scripts/setup installs sox and
# libsox-fmt-all) and ships them as OGG Vorbis under content/. Run from the
# repository root: bash scripts/content/make_sounds.sh
# The files are committed; neither the build nor the tests run this script.
set -euo pipefail
res="content/Assets/GameResources"
mkdir -p "$res/Music" "$res/Sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# A short tone: name seconds synth-args... (sox synth syntax)
tone() {
  local out="$1"; shift
  sox -q -n -r 22050 -c 2 "$tmp/t.wav" synth "$@" remix - fade q 0.005 -0 0.04 norm -3
  sox -q "$tmp/t.wav" -C 2 "$out"
}

# A music loop from a chord sequence: each chord plays `beat` seconds as a
# soft pluck arpeggio over a sine pad.
loop() {
  local out="$1" beat="$2"; shift 2
  local parts=()
  local i=0
  for chord in "$@"; do
    read -r a b c <<<"$chord"
    local q
    q="$(echo "$beat / 4" | bc -l)"
    sox -q -n -r 22050 -c 3 "$tmp/pad$i.wav" synth "$beat" sine "$a" sine "$b" sine "$c" remix - \
      fade q 0.05 "$beat" 0.1 vol 0.35
    # Four plucked notes of the chord, one after the other.
    local n=0
    for f in "$a" "$b" "$c" "$b"; do
      sox -q -n -r 22050 -c 1 "$tmp/n$n.wav" synth "$q" pluck "$f" fade q 0.005 -0 0.05 vol 0.5
      n=$((n + 1))
    done
    sox -q "$tmp/n0.wav" "$tmp/n1.wav" "$tmp/n2.wav" "$tmp/n3.wav" "$tmp/arp$i.wav"
    sox -q -m "$tmp/pad$i.wav" "$tmp/arp$i.wav" "$tmp/bar$i.wav"
    parts+=("$tmp/bar$i.wav")
    i=$((i + 1))
  done
  sox -q "${parts[@]}" "$tmp/loop.wav"
  sox -q "$tmp/loop.wav" "$tmp/loopn.wav" norm -6
  sox -q "$tmp/loopn.wav" -C 1 "$out"
}

C="261.63 329.63 392.00"; F="349.23 440.00 523.25"; G="392.00 493.88 587.33"; Am="440.00 523.25 659.25"
Dm="293.66 349.23 440.00"; Em="329.63 392.00 493.88"; Cm="261.63 311.13 392.00"; Ab="207.65 261.63 311.13"

loop "$res/Music/MainTheme.ogg" 1.0 "$C" "$G" "$Am" "$F" "$C" "$G" "$F" "$G"
loop "$res/Music/StoryDaily.ogg" 1.2 "$F" "$C" "$Dm" "$G"
loop "$res/Music/StoryTension.ogg" 0.8 "$Am" "$Em" "$Am" "$Dm" "$Am" "$Em"
loop "$res/Music/StoryWarm.ogg" 1.4 "$C" "$Am" "$F" "$G"
loop "$res/Music/StorySad.ogg" 1.6 "$Cm" "$Ab" "$Cm" "$G"
loop "$res/Music/ScheduleStage.ogg" 0.7 "$C" "$F" "$G" "$C" "$Am" "$F" "$G" "$G"
loop "$res/Music/ScheduleStudio.ogg" 0.9 "$Dm" "$G" "$C" "$Am"
loop "$res/Music/LiveRoom.ogg" 0.75 "$F" "$G" "$Em" "$Am" "$F" "$G" "$C" "$C"

tone "$res/Sounds/Click.ogg" 0.06 sine 1200 sine 1800
tone "$res/Sounds/Upgrade.ogg" 0.35 sine 523:1046 sine 659:1318
tone "$res/Sounds/CoinGet.ogg" 0.18 square 1318 sine 1975
tone "$res/Sounds/GiftGet.ogg" 0.4 sine 660:990 sine 880:1320
tone "$res/Sounds/LevelUp.ogg" 0.6 sine 392:784 sine 523:1046
tone "$res/Sounds/TaskDone.ogg" 0.3 triangle 784 triangle 1046
tone "$res/Sounds/Error.ogg" 0.25 square 180 square 190
tone "$res/Sounds/StarGet.ogg" 0.3 sine 1568:2093 sine 2093
tone "$res/Sounds/Camera.ogg" 0.12 whitenoise whitenoise
tone "$res/Sounds/Applause.ogg" 1.5 pinknoise pinknoise tremolo 9 60
tone "$res/Sounds/Crowd.ogg" 2.0 brownnoise brownnoise tremolo 3 30
tone "$res/Sounds/Rain.ogg" 2.0 pinknoise pinknoise lowpass 3000
echo "sounds written under $res"
