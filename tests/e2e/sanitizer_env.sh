# Sourced by the scripts that start programs with `env -i`: a sanitizer
# build's options must reach them too, or their reports are lost. Its
# suppression file is copied into FOLDER, where an unprivileged user may read
# it.
# Usage: sanitizer_env FOLDER; then add "${sanitizer_vars[@]}" to the env.
sanitizer_env() { # FOLDER
  sanitizer_vars=()
  local name value
  for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    value=${!name:-}
    [[ -n $value ]] || continue
    if [[ $value =~ suppressions=([^:]*) ]]; then
      install -m 644 "${BASH_REMATCH[1]}" "$1/sanitizer.supp"
      value=${value/"${BASH_REMATCH[1]}"/$1/sanitizer.supp}
    fi
    sanitizer_vars+=("$name=$value")
  done
}
