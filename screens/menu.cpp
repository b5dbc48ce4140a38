// The menu screen and its main page.
#include "screens/menu.h"

int mouse_x = 0;
int mouse_y = 0;
bool clicked = false;

void menu_screen() {}
void main_page() {}
