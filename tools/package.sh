#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it as the
# distribution would: its contents, lintian, the AppStream metadata and the
# desktop entry; then runs the packaged programs from an unpacked copy.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
(cd "$build" && cpack -G DEB >/dev/null 2>&1)
deb=$(ls "$build"/setchatik_*_*.deb | head -1)
echo "== package $(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
missing=0
for f in usr/bin/setchatik usr/bin/ngrm usr/share/setchatik/1-101-2801.ngrm usr/share/setchatik/help/setchatik.hhp \
         usr/share/applications/setchatik.desktop usr/share/mime/packages/setchatik-ngrm.xml \
         usr/share/metainfo/ru.setchatik.Setchatik.metainfo.xml usr/share/man/man1/setchatik.1.gz \
         usr/share/man/man1/ngrm.1.gz usr/share/doc/setchatik/copyright usr/share/doc/setchatik/changelog.gz \
         usr/share/icons/hicolor/scalable/apps/setchatik.svg; do
  grep -qx "./$f" <<<"$contents" || { echo "missing in the package: $f"; missing=1; }
done
for size in 16 22 24 32 48 64 128 256; do
  for f in "apps/setchatik.png" "mimetypes/application-x-setchatik-issue.png"; do
    grep -qx "./usr/share/icons/hicolor/${size}x${size}/$f" <<<"$contents" || { echo "missing icon ${size}: $f"; missing=1; }
  done
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-liberation2 fonts-dejavu-core wx3.2-i18n libwxgtk3.2 libcurl4; do
  grep -q "$d" <<<"$depends" || { echo "missing dependency: $d"; missing=1; }
done
[ "$missing" -eq 0 ]
echo "contents and dependencies: complete"
if ! lintian --fail-on error --tag-display-limit 0 "$deb" >"$build/lintian.log" 2>&1; then
  grep -v "privileges" "$build/lintian.log"
  echo "lintian: errors"
  exit 1
fi
echo "lintian: no error ($(grep -c '^W:' "$build/lintian.log" || true) warnings)"
# Built as the distribution builds (hardening), and found by the desktop's search.
if lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -E "hardening-no-|desktop-entry-lacks-keywords"; then
  echo "lintian: the package lacks the distribution's hardening or the desktop entry's keywords"
  exit 1
fi
for page in setchatik ngrm; do
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/man1/$page.1.gz" | zcat | grep -q '^\.TH .*"User Commands"' ||
    { echo "manual page $page: not titled as a user command (section 1)"; exit 1; }
done
echo "hardening, keywords, manual pages: as the distribution has them"
appstreamcli validate --no-net assets/package/ru.setchatik.Setchatik.metainfo.xml | tail -1
desktop-file-validate assets/setchatik.desktop && echo "desktop entry: valid"
# The file types as a desktop sees them once the package's types are known:
# each puzzle format a type of its own (a kind of text), which the desktop
# entry declares.
mimes=$(mktemp -d)
mkdir -p "$mimes/mime/packages"
cp assets/setchatik-ngrm.xml "$mimes/mime/packages/"
update-mime-database "$mimes/mime"
for pair in "1-101-2801.ngrm:application/x-setchatik-issue" "tests/data/puzzles/gnonograms-42.non:text/x-nonogram-non" \
            "tests/data/puzzles/nin/wilk-data000.nin:text/x-nonogram-nin" "tests/data/puzzles/g/olsak-acorn.g:text/x-nonogram-g"; do
  file=${pair%%:*} type=${pair#*:}
  [ -e "$file" ] || file="$build/app/$file"
  got=$(XDG_DATA_HOME="$mimes" gio info -a standard::content-type "$file" 2>/dev/null | sed -n 's/.*content-type: //p')
  [ "$got" = "$type" ] || { echo "file type of $file: $got, not $type"; exit 1; }
  grep -q "^MimeType=.*$type;" assets/setchatik.desktop || { echo "the desktop entry does not open $type"; exit 1; }
done
rm -rf "$mimes"
echo "file types: the issue and the three puzzle formats"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
"$unpacked/usr/bin/setchatik" --version
"$unpacked/usr/bin/ngrm" --version
"$unpacked/usr/bin/ngrm" info "$unpacked/usr/share/setchatik/1-101-2801.ngrm" | head -1
