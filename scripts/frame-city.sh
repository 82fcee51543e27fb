# The city the frame scripts measure, and the fight they play in it; sourced by scripts/frame-budget
# and scripts/frame-window, so both measure the same save and the same steering.

# Writes into the save folder $1 a save past the first start (no account page) whose progress is
# capital $2 (0-3, the continents in order) at threat level $3: ATTACK goes into that progress's
# next city. Capital 3 at threat 2 is the busiest city a player reaches without an account.
frame_city_save() {
  local save=$1 capital=$2 threat=$3
  mkdir -p "$save"
  echo '{"QuillmarkPlus::DeviceProperties": {"shown_first_startup": true}}' >"$save/VantleUserDeviceSettings.json"
  cat >"$save/save.xml" <<EOF
<save_file>
    <player_progress>
        <cp capitalprogression="$capital" />
        <tl threatlevel="$threat" />
        <in intro="1" />
    </player_progress>
</save_file>
EOF
}

# Prints the script lines that fill the gadget slots the city has opened, from frame $1: the menu's
# gadget picker asks for each one before ATTACK is taken (a gadget, then the picker's OK).
frame_city_gadget_slots() {
  local from=$1 frame
  for frame in "$from" "$((from + 30))" "$((from + 60))"; do
    echo "$frame tap 640 385"
    echo "$((frame + 15)) tap 640 580"
  done
}

# Prints the script lines of the fight from frame $1 (the robot down in the city) to frame $2: the
# robot is steered across the city and fires at what it meets, the same 600 frames over and over.
frame_city_fight() {
  local from=$1 frames=$2 base
  for ((base = from; base < frames; base += 600)); do
    echo "$base touch-down 640 400"
    echo "$((base + 20)) touch-move 760 440"
    echo "$((base + 40)) touch-move 880 380"
    echo "$((base + 60)) touch-up 880 380"
    echo "$((base + 150)) tap 400 300"
    echo "$((base + 300)) tap 900 500"
    echo "$((base + 450)) touch-down 300 500"
    echo "$((base + 480)) touch-move 500 600"
    echo "$((base + 500)) touch-up 500 600"
  done
}
