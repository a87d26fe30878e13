#!/usr/bin/env bash
# A power cut right after a save or a removal of a data file keeps it: on a
# loop-mounted ext4 image, the writer changes a file and the file system is
# shut down at once without committing its journal (tests/common/corte_de_luz.cpp);
# after the journal's replay the change must be there. Needs root and loop
# devices; skipped (77) where the machine has neither.
set -uo pipefail
ayudante=$1

[ "$(id -u)" -eq 0 ] || { echo "skipped: not root"; exit 77; }
command -v mkfs.ext4 >/dev/null || { echo "skipped: no mkfs.ext4"; exit 77; }

trabajo=$(mktemp -d)
montado=""
limpiar() {
  [ -n "$montado" ] && umount "$trabajo/mnt" 2>/dev/null
  rm -rf "$trabajo"
}
trap limpiar EXIT

montar() {
  mount -o loop "$trabajo/img" "$trabajo/mnt" 2>/dev/null && montado=1
}
desmontar() {
  umount "$trabajo/mnt" && montado=""
}

truncate -s 32M "$trabajo/img"
mkfs.ext4 -q -F "$trabajo/img" >/dev/null 2>&1 || { echo "skipped: mkfs.ext4 failed"; exit 77; }
mkdir "$trabajo/mnt"
montar || { echo "skipped: cannot mount a loop device here"; exit 77; }
desmontar

fallos=0
# $1: what the case is; then the helper's arguments; then the check, run in
# the mounted folder after the replay.
caso() {
  local nombre=$1 preparar=$2 orden=$3 comprobar=$4
  montar || { echo "FAIL $nombre: cannot mount"; fallos=$((fallos + 1)); return; }
  (cd "$trabajo/mnt" && eval "$preparar") && sync
  eval "\"$ayudante\" \"$trabajo/mnt\" $orden"
  case $? in
    0) ;;
    3) echo "skipped: this kernel cannot shut an ext4 file system down"; exit 77 ;;
    *) echo "FAIL $nombre: the helper failed"; fallos=$((fallos + 1)) ;;
  esac
  desmontar && montar
  if (cd "$trabajo/mnt" && eval "$comprobar"); then
    echo "ok   $nombre"
  else
    echo "FAIL $nombre: after the cut the folder holds: $(ls -A "$trabajo/mnt" | tr '\n' ' ')"
    fallos=$((fallos + 1))
  fi
  rm -rf "$trabajo/mnt"/* 2>/dev/null
  sync
  desmontar
}

caso "a new file written" ":" "escribir Cobro.txt 'uno'" \
  "[ \"\$(cat Cobro.txt)\" = \$'uno\r' ]"
caso "a file replaced" "printf 'viejo\r\n' > Totales.txt" "escribir Totales.txt 'nuevo'" \
  "[ \"\$(cat Totales.txt)\" = \$'nuevo\r' ]"
caso "a file removed" "printf 'uno\r\n' > Cobro.txt" "borrar Cobro.txt" \
  "[ ! -e Cobro.txt ]"

[ "$fallos" -eq 0 ]
