// The menu screen and its main page.
#pragma once

void menu_screen();
void main_page();
