// The menu screen, its main page and the state the menu pages share within a frame.
#pragma once

// Position of the last mouse-motion event; written by the menus and the play screen.
extern int mouse_x;
extern int mouse_y;

// The left button was pressed this frame; an action that consumes it clears it.
extern bool clicked;

void menu_screen();
void main_page();
