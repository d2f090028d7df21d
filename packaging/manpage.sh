#!/bin/sh
# manpage.sh PROGRAM OUT VERSION SUMMARY DATA_DIR PROGRAM_DIR
# Writes the manual page kelvar.6 (gzip-compressed, as OUT) from the
# program's own --help, so that the two cannot drift apart. The help's
# shape: a "usage:" line, a paragraph of description, the options (lines
# indented by two spaces that start with '-' or '/', their text beside them
# or indented below), then paragraphs, each line "Heading: text" starting a
# section of its own. DATA_DIR and PROGRAM_DIR, where the package puts the
# show's files and the program, go in a FILES section.
set -eu
program=$1 out=$2 version=$3 summary=$4 data_dir=$5 program_dir=$6

help=$("$program" --help) || true
case $help in
  usage:*) ;;
  *) echo "manpage.sh: $program --help did not print its usage" >&2; exit 1 ;;
esac

printf '%s\n' "$help" | awk -v version="$version" -v summary="$summary" \
  -v data_dir="$data_dir" -v program_dir="$program_dir" '
# roff: backslashes escaped, a line never starting with a control
# character, and the hyphens of options and names written as minus signs.
function esc(s,    n, words, i, w, out) {
  gsub(/\\/, "\\e", s)
  n = split(s, words, " ")
  out = ""
  for (i = 1; i <= n; i++) {
    w = words[i]
    if (w ~ /^[("`]*-/) gsub(/-/, "\\-", w)
    out = out (i > 1 ? " " : "") w
  }
  if (out ~ /^[.\047]/) out = "\\&" out
  return out
}
# An option term: option names bold, their values italic.
function term(s,    n, parts, i, p, eq, out) {
  n = split(s, parts, " ")
  out = ""
  for (i = 1; i <= n; i++) {
    p = parts[i]
    eq = index(p, "=")
    if (p ~ /^[-\/]/ && eq > 0)
      p = "\\fB" esc(substr(p, 1, eq - 1)) "\\fR=\\fI" esc(substr(p, eq + 1)) "\\fR"
    else if (p ~ /^[-\/]/) {
      sub(/,$/, "", p)
      p = "\\fB" esc(p) "\\fR" (parts[i] ~ /,$/ ? "," : "")
    } else {
      sub(/,$/, "", p)
      p = "\\fI" esc(p) "\\fR" (parts[i] ~ /,$/ ? "," : "")
    }
    out = out (i > 1 ? " " : "") p
  }
  return out
}
function flush() { if (text != "") print esc(text); text = "" }
BEGIN { state = "usage"; text = "" }
state == "usage" {
  usage = $0
  sub(/^usage: *[^ ]+ */, "", usage)
  print ".TH KELVAR 6 \"\" \"kelvar " version "\" \"Games\""
  print ".SH NAME"
  print "kelvar \\- " esc(summary)
  print ".SH SYNOPSIS"
  print ".B kelvar"
  print esc(usage)
  print ".SH DESCRIPTION"
  state = "description"
  next
}
/^$/ { flush(); paragraph = described; next }
state == "description" && /^  [-\/]/ { flush(); print ".SH OPTIONS"; state = "options" }
state == "description" {
  if (paragraph) print ".PP"
  paragraph = 0
  text = text (text == "" ? "" : " ") $0
  described = 1
  next
}
state == "options" && /^  [-\/]/ {
  flush()
  line = substr($0, 3)
  split_at = match(line, /   */)
  print ".TP"
  if (split_at > 0) {
    print term(substr(line, 1, split_at - 1))
    text = substr(line, split_at + RLENGTH)
  } else print term(line)
  next
}
state == "options" && /^      / { t = $0; sub(/^ +/, "", t); text = text (text == "" ? "" : " ") t; next }
{
  # The paragraphs after the options: "Heading: text" starts a section.
  if (state == "options") state = "notes"
  if (match($0, /^[A-Z][a-z]*( [a-z]+)?( [a-z]+)?: /)) {
    flush()
    heading = toupper(substr($0, 1, RLENGTH - 2))
    print ".SH " (heading ~ / / ? "\"" heading "\"" : heading)
    text = substr($0, RLENGTH + 1)
  } else {
    if (text == "" && !noted) print ".SH NOTES"
    text = text (text == "" ? "" : " ") $0
  }
  noted = 1
}
END {
  flush()
  print ".SH FILES"
  print ".TP"
  print esc(data_dir)
  print "The music and the pictures. The installed " "\\fBkelvar\\fR runs the program in this folder, since it reads them from its working directory; the paths given to " "\\fB\\-\\-capture\\fR and \\fB\\-\\-dump\\-frames\\fR, and F12\\(aqs screenshots, are taken from the folder it was started in."
  print ".TP"
  print esc(program_dir)
  print "The program and its two modules, libkelvar_sdl.so (the window and the sound) and libkelvar_capture.so (the video files), which it loads from its own folder when a run needs them."
}' | gzip -9n > "$out"
