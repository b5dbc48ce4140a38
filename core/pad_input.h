// What a pad does, whatever its buttons are numbered: seen by the input layer and by the controls.
#pragma once

enum PadInput { pad_none = -1, pad_left, pad_right, pad_up, pad_down, pad_a, pad_b, pad_start, pad_back, pad_inputs };
