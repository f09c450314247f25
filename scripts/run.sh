#!/usr/bin/env bash
# Builds the game (optimised, no sanitizers) and runs it headless on the
# stand-ins with the sample content. Extra arguments go to tamber4.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "== configuring build/run"
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "== building"
cmake --build build/run --target tamber4 tamber4_content
echo "== running tamber4"
# The host plays the player too: it sends the application to the background
# and back once the mission has ended, then lets it run to the end of its
# frames.
# Frames are paced as the device's display paces them (the view's 30 a
# second), so the 300 frames are 10 s of play; the game's clock steps a
# fixed 1/30 s a frame (--hash-every 100, which also prints the world's hash
# every 100 frames), so a loaded machine that shows a frame late plays the
# same run, seeded alike (--random-seed 1), to the same hash. Console lines
# typed on standard input run in the developer's class (--dev-console): every
# command and variable the systems register. The game service's player is
# signed in (--signed-in), so the level's leaderboard scores reach it.
# The player's fingers come from scripts/sample_touch_script.txt: the
# movement stick walks and sprints the player's actor ahead (its
# locomotion's root motion moves its body), taps on the
# stance button crouch it and stand it up again (the world report's "Player:
# actor" lines), and a tap on the melee button strikes soldier 5502, which
# stands ahead with its back to the player (the "Actors:" line of that
# second counts the melee and the death); the sprint onto the ledge the
# player stops at and a tap on the context button leap from it (the player
# line's moves started). On its walk the player's actor, which carries its
# blueprint's loadout (a scoped rifle, drawn), tags soldier 5503 through its
# binoculars, then taps the scope toggle and the fire button: its shot
# kills 5503, before the pyramid, from past 10 units (the "Shots:" line of
# that second counts the shot, its hits (its round goes through the soldier
# and the objects behind it) and its kill), so the bullet camera
# plays, holding the player still until it ends, and its report is posted,
# validated (the "Bullet-camera score:" line's kill-camera reports); a
# console line steps the scope in one more zoom level before the shot. The
# player then sprints onto the ledge. The player's
# loadout also holds a grenade and two tripwire mines: console lines ready
# the mine (Sample.Equip on the player's actor drives its own client copy,
# the master), the touch script holds the use button (the strip over the
# fire button) while the mine is laid and then, as a touch screen's player
# does, presses the fire button to lay the spike at the wire's far end
# (the player's item layer's clips raise the releases themselves; the
# console's lines of each pair, which stand in for the animation's release,
# then find each step placed; the line's placements; once the mine is down
# those lines show the ghosts and the wire between them), and after the melee
# readies the grenade, holds the use button to aim it and throws it along
# its aiming arc with a tap on the fire button (the console line printing
# the arc's points and landing stands in for the release; the line's
# throws). The host also drives the
# soldiers' hands through console lines (--console): each draws its rifle
# once switched on (5501 at post-load, 5502 when the level's designer block
# switches it on two seconds in); 5501 puts its rifle away, 5502 swaps to
# its first weapon slot (the rifle it holds)
# and fires one shot at 5501 (the "Shots:" line of that second counts it,
# its path nodes and its hit), then readies its grenade and throws it (the
# line's throws), readies a tripwire mine and lays it: the mine, then the
# spike at the wire's far end (the line's placements; each second "place"
# of a pair stands in for the animation's release); 5501 draws again
# and steps its rifle's scope in one zoom level.
# At frame 15 the radio operator 19051, an enemy sniper by his blueprint,
# takes aim down his rifle's sights at the player's actor (Sample.Equip aim
# stands in for his aim): once the player walks into his view and his
# vision acquires the player, the HUD's enemy-sniper warnings warn at the
# acquiring and the acquired stages (the "Sniper warnings:" line).
# The player's camera is asked whether it spectates (it follows the
# player's own actor: "0").
# Two seconds in, soldier 5503 asks its server half for a grenade of its
# own blueprint (kit_crate_grenade), launched at once from beside the
# explosive crate by the left wall (Sample.Launch stands in for the
# soldier's throw): it bounces and comes to rest by the crate, and its fuse
# sets it off at 5 s; its blast sets the crate off (the "Projectiles:"
# line of that second counts the blast).
# Four seconds in, 5503 asks for an artillery marker (kit_artillery_marker)
# launched in the open: a second later it calls a strike onto itself (two
# waves of three harmless shells; the "Artillery:" lines count it).
# At frame 210, on the ledge, the touch script taps the radial menu's
# button (on the on-screen controls page, from the sample HUD content), then,
# once the HUD has opened the menu's ring page, twice slot 3 on the ring: the
# first tap selects it, the second takes it and closes the menu (the "Radial
# menu:" line); while it is open the game's clock slows, so the mission ends
# a frame or two later.
# At frame 104 a console line lowers the player's health to 0.7 of its
# maximum (Sample.SetHealth stands in for harm): the tutorial triggers' poll
# raises the medical-items tutorial, and at 124 its page's visibility query
# answers "1".
# The player's walk, shot and wait on the ledge play the level's mission:
# reaching the ground before the ledge (as it fires), the shot soldier's
# death and holding the ledge for 4 s complete its objectives 3, 4 and 5 ("Objective N: completed"), and the
# last one's end-of-level message ends it ("Mission: ended in success")
# about frame 291 (the start-up's logo takes its first five frames).
# Once the touch script has ended, at frame 280, the sample menu page opens
# over the level; at 285 "Menu.Ready" goes false, which hides the page by its
# display condition, and at 294 true again (the "Menus:" lines).
# The shared generator is seeded (--random-seed 1), so each run draws alike
# and the player's shot kills the soldier it aims at.
exec build/run/tamber4 --content build/run/content --home build/run/home --frames 300 --paced --random-seed 1 --hash-every 100 --dev-console --signed-in \
    --touch-script scripts/sample_touch_script.txt \
    --event 290:resign --event 291:background --event 298:foreground --event 299:active \
    --console '15:Sample.Equip 19051 aim 10000001' --console '34:Sample.Equip 5501 stow' --console '79:Sample.Equip 5502 swap 0' --console '94:Sample.Equip 5502 fire 5501' \
    --console '134:Sample.Equip 5502 throw' --console '144:Sample.Equip 5502 throw' \
    --console '164:Sample.Equip 5502 place' --console '174:Sample.Equip 5502 place' --console '184:Sample.Equip 5502 place' \
    --console '194:Sample.Equip 5502 place' --console '204:Sample.Equip 5502 place' \
    --console '204:Sample.Equip 5501 draw' --console '214:Player.Camera.IsPlayerSpectating' --console '234:Sample.Equip 5501 zoom' \
    --console '90:Sample.Equip 10000001 zoom' --console '178:Sample.Equip 10000001 place' --console '192:Sample.Equip 10000001 place' \
    --console '198:Sample.Equip 10000001 place' --console '206:Sample.Equip 10000001 place' --console '248:Sample.Equip 10000001 throw' \
    --console '268:Sample.Equip 10000001 throw' \
    --console '64:Sample.Launch 5503 kit_crate_grenade -15.5 -1.5 -10 -1.5 -2 0' \
    --console '124:Sample.Launch 5503 kit_artillery_marker -5 -2 -6 0 0 0' \
    --console '104:Sample.SetHealth 10000001 0.7' --console '124:ZT.HUD.Notifications.Tutorial.FieldVisibility 0' \
    --console '280:GUIMenu.OpenPage SampleMenu' --console '285:Menu.Ready 0' --console '294:Menu.Ready 1' "$@" \
    -- 'level=Samples\sample_level.tlx'
