#!/bin/bash
# Runs inside the GNUstep root, in the source tree (see scripts/gnustep-ci.sh):
# the seam checks, the host scripts, the fault matrix and the tour, each under its
# own Xvfb display, and the pixel checks of the tour's snapshots.
set -uo pipefail
out=build-gnustep
hostsim=$out/hostsim
plugin=$out/WindowPlugin.so
display() { xvfb-run -a -s "-screen 0 1024x768x24" "$@"; }
failed=0 passed=0 skipped=0

echo "== seam checks"
if display "$out/seam_check" 2>"$out/seam_check.stderr"; then passed=$((passed + 1));
else failed=$((failed + 1)); echo "FAIL seam checks (stderr in $out/seam_check.stderr)"; fi

# The transcript of one run, as the stand-in's script tests have it: standard
# output, "[stderr]" and standard error when there is any, "[exit N]". NSLog's
# date and process prefix is cut off and GNUstep's notes about missing fonts are
# left out, so that the transcript does not depend on the moment or the machine.
transcript() {  # transcript SCRIPT OUTFILE
    local stdout stderr rc
    stdout=$(mktemp) stderr=$(mktemp)
    display "$hostsim" run "$plugin" "$1" >"$stdout" 2>"$stderr"
    rc=$?
    cat "$stdout"
    sed -E -e 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]+ [^ ]+\[[0-9]+:[0-9]+\] //' \
        -e '/^The font specified for .* can.t be found\.$/d' "$stderr" >"$stderr.f"
    if [ -s "$stderr.f" ]; then echo "[stderr]"; cat "$stderr.f"; fi
    echo "[exit $rc]"
    rm -f "$stdout" "$stderr" "$stderr.f"
}

echo "== host scripts"
# GNUSTEP_RECORD=1 (scripts/gnustep-ci.sh --record) writes each transcript as the
# expected file instead of comparing: a shared script's GNUstep file only where
# GNUstep answers otherwise than the stand-in's expected file (and none where it
# no longer does), a GNUstep script's own file always. Review the difference
# (git diff tests/gnustep) before committing it.
record=${GNUSTEP_RECORD:-0}
mkdir -p "$out/scripts"
for script in tests/scripts/*.hs tests/gnustep/*.hs; do
    [ -f "$script" ] || continue
    name=$(basename "$script" .hs)
    expected=${script%.hs}.expected
    shared=0
    [ "${script#tests/scripts/}" != "$script" ] && shared=1
    # A shared script where GNUstep answers differently from the stand-in.
    gnustep_expected=tests/gnustep/scripts/$name.expected
    [ "$shared" -eq 1 ] && [ -f "$gnustep_expected" ] && expected=$gnustep_expected
    actual=$out/scripts/$(basename "$(dirname "$script")").$name.actual
    transcript "$script" >"$actual"
    # A script error (exit 2) stops the script where it stands: never a transcript
    # to expect, nor to record.
    if [ "$(tail -n 1 "$actual")" = "[exit 2]" ]; then
        echo "FAIL $name: the script stopped at a script error"; grep '^hostsim: ' "$actual"
        failed=$((failed + 1)); continue
    fi
    if [ "$record" = 1 ]; then
        if [ "$shared" -eq 0 ]; then
            cmp -s "$actual" "$expected" || { cp "$actual" "$expected"; echo "recorded $expected"; }
        elif cmp -s "$actual" "${script%.hs}.expected"; then
            [ -f "$gnustep_expected" ] && { rm "$gnustep_expected"; echo "removed $gnustep_expected (the stand-in's transcript holds)"; }
        else
            cmp -s "$actual" "$gnustep_expected" || { cp "$actual" "$gnustep_expected"; echo "recorded $gnustep_expected"; }
        fi
        echo "ok   $name (recorded)"; passed=$((passed + 1))
        continue
    fi
    if [ ! -f "$expected" ]; then
        echo "FAIL $name: no $expected (record it: bash scripts/gnustep-ci.sh --record)"
        diff -u /dev/null "$actual" | tee "$actual.diff"; failed=$((failed + 1))
    elif diff -u "$expected" "$actual" >"$actual.diff"; then
        echo "ok   $name"; passed=$((passed + 1))
    else
        echo "FAIL $name (against $expected; once understood, record it: bash scripts/gnustep-ci.sh --record)"
        cat "$actual.diff"; failed=$((failed + 1))
    fi
done

# The fault matrix on real windows: every registered function, every message it
# sends, each kind of raised object. Its cells by selector ("ROUTE SELECTOR CELLS
# FAILED ANSWERED") go to a file; the stand-in's, written by gnustep-ci.sh in the
# same run, give the stand-in's cells for the messages GNUstep answers.
echo "== fault matrix on real windows"
counts=$out/fault-matrix.counts standin=$out/fault-matrix.standin.counts matrix_log=$out/fault-matrix.out
rm -f "$counts"
matrix_status=0
FAULT_MATRIX_COUNTS=$counts display "$out/test_fault_matrix" >"$matrix_log" 2>&1 || matrix_status=$?
if [ "$matrix_status" -gt 128 ]; then
    # Killed by a signal: the run stopped where it stood, and what it counted is
    # no measure of anything. The shell's own line about it, when its log has one.
    signal=$((matrix_status - 128))
    said=$(grep -m1 -E 'Segmentation fault|Bus error|Illegal instruction|Aborted|Floating point exception|Killed' \
        "$matrix_log" | sed -E 's/^.*(Segmentation fault|Bus error|Illegal instruction|Aborted|Floating point exception|Killed).*$/\1/')
    echo "FAIL the fault matrix crashed: signal $signal (SIG$(kill -l "$signal" 2>/dev/null || echo '?')${said:+, $said}); its log: $matrix_log"
    grep -E '^\[ RUN      \]' "$matrix_log" | tail -n 1 | sed 's/^/  last test begun: /'
    echo "FAIL fault matrix"; failed=$((failed + 1))
elif [ ! -f "$counts" ]; then
    grep -E '^\[  FAILED  \]' "$matrix_log"
    echo "FAIL the fault matrix (exit $matrix_status) wrote no counts ($counts); its log: $matrix_log"
    echo "FAIL fault matrix"; failed=$((failed + 1))
else
    if [ "$matrix_status" -eq 0 ]; then
        matrix_ok=1
    else
        matrix_ok=0; grep -E '^\[  FAILED  \]' "$matrix_log"; echo "(output in $matrix_log)"
    fi
    read -r cells cells_failed < <(awk '!/^#/ { c += $3; f += $4 } END { print c + 0, f + 0 }' "$counts")
    # The cells check live objects as the stand-in's do: the counts file says what
    # was counted (the references the seam holds), and a matrix that counted nothing
    # fails.
    counted=$(sed -n 's/^# objects counted: //p' "$counts" | head -n 1)
    if [ -n "$counted" ]; then
        echo "fault matrix: $cells cells, $cells_failed failed; objects counted: $counted"
    else
        echo "fault matrix: $cells cells, $cells_failed failed; objects not counted"
        echo "FAIL the fault matrix counted no objects"; matrix_ok=0
    fi
    if [ -f "$standin" ]; then
        read -r standin_cells standin_all < <(awk '/^#/ { next } NR == FNR { if ($5 == 1) answered[$2] = 1; next }
            { all += $3; if ($2 in answered) c += $3 } END { print c + 0, all + 0 }' "$counts" "$standin")
        echo "stand-in: $standin_cells cells for the messages GNUstep answers ($standin_all in all)"
        [ "$cells" -ge "$standin_cells" ] || { echo "FAIL fewer cells on real windows than the stand-in has"; matrix_ok=0; }
    else
        echo "FAIL no stand-in cell counts ($standin)"; matrix_ok=0
    fi
    if [ "$matrix_ok" -eq 1 ] && [ "$cells_failed" -eq 0 ] && [ "$cells" -gt 0 ]; then
        echo "ok   fault matrix"; passed=$((passed + 1))
    else
        echo "FAIL fault matrix"; failed=$((failed + 1))
    fi
fi

echo "== tour with snapshots"
if [ -f examples/gnustep-tour.hs ]; then
    rm -rf "$out/tour" && mkdir -p "$out/tour"
    if (cd "$out/tour" && display "../hostsim" run "../WindowPlugin.so" ../../examples/gnustep-tour.hs \
            >tour.out 2>tour.stderr) && ls "$out"/tour/*.png >/dev/null 2>&1; then
        echo "ok   tour ($(ls "$out"/tour/*.png | wc -l) snapshots in $out/tour)"; passed=$((passed + 1))
    else
        echo "FAIL tour (see $out/tour/tour.out, tour.stderr)"; failed=$((failed + 1))
    fi
    echo "== the tour's effects on the display"
    if bash scripts/gnustep-pixels.sh "$out/tour"; then passed=$((passed + 1));
    else failed=$((failed + 1)); echo "FAIL pixel checks (snapshots in $out/tour)"; fi
fi

echo "gnustep: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
