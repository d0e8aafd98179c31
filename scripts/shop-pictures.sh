#!/usr/bin/env bash
# Draws docs/shop-<name>-<size>.png: the shop, the bonus-time window, the
# mystery box, the no-money window with its ways on and the lobby's banners,
# at a desktop's 1280x720 and an upright phone's 720x1600, through the
# game's own screenshot mode and a script that opens each the way a player
# would (or shows it).
#   ./scripts/shop-pictures.sh [build/tarmac-run]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/tarmac-run}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. scripts/pictures.sh
# Videos that always load at once, so the free-coins offer shows on time.
echo '{"video": {"loadSuccess": 1, "loadSecondsMin": 0, "loadSecondsMax": 0}}' >"$work/settings.json"

# name, game time of the picture, script lines
pictures=(
  "lobby|2.3|"
  "shop|3.2|2 click WindowLobby/Button_GarageWindow;2.6 click WindowMenu/ButtonShop"
  "shop-video|18|2 click WindowLobby/Button_GarageWindow;17.2 click WindowMenu/ButtonShop"
  "bonus|3.2|2 click WindowLobby/Button_GarageWindow;2.5 click WindowMenu/ButtonShop;2.8 click WindowShop/ButtonBonus"
  "no-money|3.5|2 click WindowLobby/Button_GarageWindow;2.4 click WindowMenu/Button_NextCar;2.6 click WindowMenu/Button_NextCar;2.8 click WindowMenu/Button_NextCar;3 click WindowMenu/Button_NextCar;3.2 click WindowMenu/Car5_Press"
  "box|5|2 click WindowLobby/Button_GarageWindow;2.4 click WindowMenu/Button_NextCar;2.6 click WindowMenu/Button_NextCar;2.8 click WindowMenu/Button_NextCar;3 click WindowMenu/Button_NextCar;3.2 click WindowMenu/Car5_Press;3.5 click WindowNoMoney/ButtonShopBox;4.5 click WindowMysteryBox/ButtonClose"
)
# Tell of a picture that failed and draw the rest.
picture_failed() { echo "failed: $2 $3" >&2; }
draw_pictures shop --settings "$work/settings.json"
