# Sourced by the tests that read a program's windows on the accessibility bus,
# as a screen reader does: Qt tells its windows there when the program is
# started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. Needs as_user and user_env.

a11y_call() { # BUS_NAME PATH METHOD ARGUMENTS...
  "${as_user[@]}" "${user_env[@]}" gdbus call --address "$a11y_address" --dest "$1" --object-path "$2" \
    --method "$3" "${@:4}"
}
a11y_children() { # BUS_NAME PATH: "BUS_NAME PATH" of each child
  a11y_call "$1" "$2" org.a11y.atspi.Accessible.GetChildren |
    grep -o "'[^']*', \(objectpath \)\?'[^']*'" | sed "s/^'\([^']*\)', \(objectpath \)\?'\([^']*\)'$/\1 \3/"
}
a11y_name() { # BUS_NAME PATH
  a11y_call "$1" "$2" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name |
    sed -e "s/^(<[\"']//" -e "s/[\"']>,)$//" -e 's/\\n/ /g'
}
a11y_walk() { # BUS_NAME PATH DEPTH
  local child
  a11y_name "$1" "$2"
  (($3 < 6)) || return 0
  while read -r _ child; do a11y_walk "$1" "$child" $(($3 + 1)); done < <(a11y_children "$1" "$2")
  return 0
}
# The texts under the window with this title, one a line, the line breaks
# of a wrapped text made blanks.
accessible_texts() { # TITLE
  local app root window
  a11y_address=$("${as_user[@]}" "${user_env[@]}" gdbus call --session --dest org.a11y.Bus \
    --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)$/\1/")
  while read -r app root; do
    while read -r _ window; do
      [[ $(a11y_name "$app" "$window") == "$1" ]] && a11y_walk "$app" "$window" 0
    done < <(a11y_children "$app" "$root")
  done < <(a11y_children org.a11y.atspi.Registry /org/a11y/atspi/accessible/root)
  return 0
}
