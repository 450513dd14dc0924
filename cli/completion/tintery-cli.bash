# Bash completion for tintery-cli.
_tintery_cli() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  case $prev in
    -c|--convert-to)
      COMPREPLY=($(compgen -W 'hue saturation brightness' -- "$cur"))
      return ;;
    -o|--output-dir)
      COMPREPLY=($(compgen -d -- "$cur"))
      return ;;
    -n|--variants|--limited|--quality|-j|--jobs)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '-c --convert-to -n --variants --max-range --limited
      -o --output-dir -r --recursive --dry-run --quality -j --jobs -q --quiet
      -h --help --version' -- "$cur"))
    return
  fi
  # Files and folders (for -r), one name per line so that spaces survive.
  local IFS=$'\n'
  COMPREPLY=($(compgen -f -- "$cur"))
  compopt -o filenames 2>/dev/null
}
complete -F _tintery_cli tintery-cli
