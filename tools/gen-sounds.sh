#!/usr/bin/env bash
# Generates the table's sounds into resources/sounds/ (kept in the repository,
# so the build needs neither tool):
#   music/  the background-music loop and the game sounds (sox);
#   yqmj/   the players' voices (espeak-ng): a name for every tile, the claim
#           words and the voiced quick phrases, for every voice the client
#           assigns.
# Needs sox and espeak-ng (apt-get install sox espeak-ng). Both give the same
# bytes on every run (sox runs with -R), so a rerun changes no file.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v sox >/dev/null || { echo "gen-sounds: sox is missing (apt-get install sox)" >&2; exit 1; }
command -v espeak-ng >/dev/null || { echo "gen-sounds: espeak-ng is missing (apt-get install espeak-ng)" >&2; exit 1; }

out=resources/sounds
music=$out/music
voices=$out/yqmj
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$music" "$voices"

# Small PCM WAV files: mono, 16-bit, low sample rate.
MUSIC_RATE=11025
VOICE_RATE=8000
SOX="sox -R -V1"

# ---------------------------------------------------------------- music loop
# A calm pentatonic tune on a plucked string over a soft drone, 16 beats of
# 0.5 s, that loops without a seam.
note() {  # note FILE FREQUENCY SECONDS
  $SOX -n -r $MUSIC_RATE -c 1 -b 16 "$1" synth "$3" pluck "$2" fade q 0.005 "$3" 0.35 gain -6
}
melody=(523.25 587.33 659.25 783.99 659.25 587.33 523.25 440.00
        392.00 440.00 523.25 587.33 659.25 587.33 440.00 523.25
        659.25 783.99 880.00 783.99 659.25 587.33 659.25 523.25
        440.00 523.25 587.33 523.25 440.00 392.00 440.00 523.25)
parts=()
for i in "${!melody[@]}"; do
  f=$tmp/n$(printf %02d "$i").wav
  note "$f" "${melody[$i]}" 0.5
  parts+=("$f")
done
$SOX "${parts[@]}" "$tmp/tune.wav"
len=$(soxi -D "$tmp/tune.wav")
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$tmp/drone.wav" synth "$len" sine 130.81 sine 196.00 \
  tremolo 0.25 40 gain -26
$SOX -m "$tmp/tune.wav" "$tmp/drone.wav" "$tmp/mix.wav"
$SOX "$tmp/mix.wav" "$music/majiang.wav" reverb 30 50 60 trim 0 "$len" norm -3

# ---------------------------------------------------------------- game sounds
# A tile set down on the table: a short woody knock.
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$tmp/knock.wav" synth 0.09 sine 1400 fade q 0.001 0.09 0.085
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$tmp/click.wav" synth 0.05 brownnoise fade q 0.001 0.05 0.045
$SOX -m "$tmp/knock.wav" "$tmp/click.wav" "$music/dapai.wav" lowpass 3000 norm -2
# A tile taken from the wall: a lighter, higher tap.
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$music/qupai.wav" synth 0.06 sine 2200 fade q 0.001 0.06 0.055 norm -6
# The shuffle: tiles rattling for one and a half seconds.
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$music/xipai.wav" synth 1.5 brownnoise tremolo 14 95 \
  lowpass 2500 fade q 0.1 1.5 0.4 norm -4
# The dice: five knocks growing softer and closer together.
parts=()
for i in 0 1 2 3 4; do
  gap=$(awk -v i="$i" 'BEGIN { printf "%.3f", 0.16 - i * 0.025 }')
  vol=$(awk -v i="$i" 'BEGIN { printf "%d", -2 - i * 3 }')
  $SOX -n -r $MUSIC_RATE -c 1 -b 16 "$tmp/d$i.wav" synth 0.035 sine 1800 sine 2600 \
    fade q 0.001 0.035 0.03 pad 0 "$gap" gain "$vol"
  parts+=("$tmp/d$i.wav")
done
$SOX "${parts[@]}" "$music/zhise.wav" norm -3
# The countdown prompt: a two-note chime.
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$tmp/c1.wav" synth 0.18 sine 880 fade q 0.005 0.18 0.12
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$tmp/c2.wav" synth 0.3 sine 1318.5 fade q 0.005 0.3 0.25
$SOX "$tmp/c1.wav" "$tmp/c2.wav" "$music/tishi.wav" norm -4
# A short rising chime (kept with the others; the table does not play it).
$SOX -n -r $MUSIC_RATE -c 1 -b 16 "$music/lianlai.wav" synth 0.6 pluck 659.25 pluck 987.77 \
  fade q 0.005 0.6 0.3 norm -4

# ---------------------------------------------------------------- voices
# File name: v + language + kind + sex + voice number (always 2) + suffix.
#   language 27 (the local dialect: the Cantonese voice, which reads Chinese
#   text with its own words for the tiles and claims): kinds 10 and 20, both
#   sexes;
#   language 00 (Mandarin: the pinyin voice, given tone-numbered pinyin, since
#   the Mandarin voice does not read every character): kinds 10 and 20 for
#   women, kind 30 for men.
# Each line: code dialect espeak-voice pitch speed
voice_table="
27100 yue yue+f2 60 165
27200 yue yue+f4 75 175
27101 yue yue+m3 40 160
27201 yue yue+m7 30 170
00100 cmn cmn-latn-pinyin+f2 60 165
00200 cmn cmn-latn-pinyin+f4 75 175
00301 cmn cmn-latn-pinyin+m3 40 160
"
speak() {  # speak VOICE PITCH SPEED TEXT OUT
  espeak-ng -v "$1" -p "$2" -s "$3" -w "$tmp/raw.wav" "$4"
  $SOX "$tmp/raw.wav" -r $VOICE_RATE -c 1 -b 16 "$5" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse norm -2
}
# The words of each dialect: ranks, the three suits (bamboo, characters,
# circles), the one of bamboo, then the claims chi, peng, gang, concealed
# gang, bu, hu.
yue_ranks=(一 二 三 四 五 六 七 八 九)
yue_suits=(索 萬 筒)
yue_bird="一索"
yue_claims=(上 碰 槓 暗槓 補 食糊)
cmn_ranks=("yi1" "er4" "san1" "si4" "wu3" "liu4" "qi1" "ba1" "jiu3")
cmn_suits=(" tiao2" " wan4" " tong2")
cmn_bird="yao1 ji1"
cmn_claims=("chi1" "peng4" "gang4" "an4 gang4" "bu3" "hu2 le5")
claim_suffixes=(01 02 03 04 05 09)
# phrases.txt: one default quick phrase a line, its text, a tab, its pinyin.
mapfile -t phrase_lines < "$out/phrases.txt"
while read -r code dialect voice pitch speed; do
  [ -n "$code" ] || continue
  prefix=$voices/v${code}2
  declare -n ranks=${dialect}_ranks suits=${dialect}_suits claims=${dialect}_claims bird=${dialect}_bird
  for r in 1 2 3 4 5 6 7 8 9; do
    rank=${ranks[$((r - 1))]}
    if [ "$r" = 1 ]; then bamboo=$bird; else bamboo="${rank}${suits[0]}"; fi
    speak "$voice" "$pitch" "$speed" "$bamboo" "${prefix}2$r.wav"
    speak "$voice" "$pitch" "$speed" "${rank}${suits[1]}" "${prefix}8$r.wav"
    speak "$voice" "$pitch" "$speed" "${rank}${suits[2]}" "${prefix}4$r.wav"
  done
  for i in "${!claim_suffixes[@]}"; do
    speak "$voice" "$pitch" "$speed" "${claims[$i]}" "${prefix}${claim_suffixes[$i]}.wav"
  done
  for i in "${!phrase_lines[@]}"; do
    line=${phrase_lines[$i]}
    if [ "$dialect" = cmn ]; then text=${line#*$'\t'}; else text=${line%%$'\t'*}; fi
    speak "$voice" "$pitch" "$speed" "$text" "${prefix}01$(printf %02d $((i + 1))).wav"
  done
  unset -n ranks suits claims bird
done <<< "$voice_table"

echo "gen-sounds: $(ls "$music" | wc -l) music files, $(ls "$voices" | wc -l) voice files," \
  "$(du -sh "$out" | cut -f1) in all"
