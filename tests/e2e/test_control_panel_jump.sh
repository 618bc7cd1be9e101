#!/bin/bash
# A control-panel file read at start binds J to button 1: the hero of test_player_walk_jump.sh
# walks with the arrows and jumps onto the low platform with J, and the orderly end keeps J in
# the file.
# The default setup with J (scan code 0x24) for button 1:
export LUMO_CTLPANEL='\x01\x00\x00\x00\x00\x00\x02\x00\x00\x00\x14\x00\x14\x00\x00\x00\x14\x00\x14\x00\x00\x00\x3c\x00\x3c\x00\x00\x00\x3c\x00\x3c\x00\x05\x00\x48\x49\x4d\x51\x50\x4f\x4b\x47\x24\x38'
export LUMO_JUMP_KEY=j
exec bash "$(dirname "${BASH_SOURCE[0]}")/test_player_walk_jump.sh"
