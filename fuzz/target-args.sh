# Sourced by fuzz/run.sh and fuzz/long-run.sh: what a target runs with besides its
# bounds. target_args NAME sets
#   target_options  the dictionary (fuzz/NAME.dict) and the flags of
#                   fuzz/NAME.options (one a line), when there;
#   target_seeds    the seed directories: fuzz/corpus/NAME/, and the files that the
#                   globs of fuzz/NAME.seeds (one a line, from the repository's top)
#                   match, copied into $out/seeds/NAME/.
target_args() {
  local name=$1 pattern file
  target_options=()
  [ -f "$root/fuzz/$name.dict" ] && target_options+=(-dict="$root/fuzz/$name.dict")
  [ -f "$root/fuzz/$name.options" ] && mapfile -t -O ${#target_options[@]} target_options < "$root/fuzz/$name.options"
  target_seeds=("$root/fuzz/corpus/$name")
  if [ -f "$root/fuzz/$name.seeds" ]; then
    rm -rf "$out/seeds/$name"
    mkdir -p "$out/seeds/$name"
    while read -r pattern; do
      for file in $root/$pattern; do
        [ -f "$file" ] && cp "$file" "$out/seeds/$name/$(basename "$(dirname "$file")")_$(basename "$file")"
      done
    done < "$root/fuzz/$name.seeds"
    target_seeds+=("$out/seeds/$name")
  fi
}

# target_list [NAME...] sets targets: the names given, or every target
# (fuzz/fuzz_*.cpp).
target_list() {
  local source
  targets=("$@")
  if [ $# -eq 0 ]; then
    for source in "$root"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
  fi
}
