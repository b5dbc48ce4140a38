// Counting the squares, marks and explosion flags of the well, for the tests of the rules and
// of the play screen.
#pragma once

#include "game/rules.h"

inline int count_cells(bool (*wanted)(int))
{
    int count = 0;
    for (int x = 0; x < well_columns; ++x)
        for (int y = 0; y < well_rows; ++y)
            count += wanted(board.cells[x][y]);
    return count;
}

inline int squares_in_well()
{
    return count_cells([](int cell) { return cell != -1; });
}

inline int marked_in_well()
{
    return count_cells([](int cell) { return cell >= 128; });
}

inline int exploded_flags()
{
    int count = 0;
    for (int x = 0; x < well_columns; ++x)
        for (int y = 0; y < well_rows; ++y)
            count += board.exploded[x][y];
    return count;
}
