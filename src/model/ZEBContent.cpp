// DEMONSTRATION CONTENT OF THE INSTRUMENT.
//
// This file is the one place that holds the questionnaire's content for scoring: which content
// scale each item belongs to and how it is keyed, which items make up Scale A, and the means and
// standard deviations of the male, female and combined comparison groups. The values below are
// demonstration content written for this program: they have the shape of the real content and
// plausible values, but they are not published norms. Replacing them with the published key and
// norms means editing this table only; the scorer's tests check the shape whatever the values.
//
// Key, one entry per item, {scale, composite}:
//   scale      1 Impatience, 2 Anger, 3 Work Involvement, 4 Time Urgency,
//              5 Job Dissatisfaction, 6 Competitiveness; negative = reverse-keyed
//   composite  1 = the item also counts toward Scale A (index 7)
// Each content scale has 16 items spread over the whole questionnaire, with items of both
// keyings; 35 items (from all six scales, forward and reverse keyed) form Scale A.
//
// Norms, one {mean, sd} per index 1..8 (the six content scales, Scale A, Total Type A) for each
// group. Possible raw scores run 16..80 on a content scale, 35..175 on Scale A and 96..480 on the
// total; the total's mean is the sum of the content scales' means.

#include "model/ZEBContent.h"

namespace zeb {

const TInstrumentContent ZEBContent = {
    // Key
    {
        /*  1- 6 */ { 1, 1}, { 2, 0}, { 3, 0}, {-4, 1}, { 5, 0}, { 6, 1},
        /*  7-12 */ { 3, 0}, {-2, 1}, { 1, 0}, { 6, 0}, { 5, 0}, { 4, 1},
        /* 13-18 */ {-5, 0}, { 6, 1}, {-1, 1}, { 2, 0}, { 3, 1}, { 4, 0},
        /* 19-24 */ { 2, 1}, { 1, 0}, { 6, 0}, { 5, 1}, { 4, 0}, {-3, 0},
        /* 25-30 */ { 4, 1}, {-5, 0}, { 6, 0}, { 1, 1}, { 2, 0}, { 3, 0},
        /* 31-36 */ {-6, 1}, { 5, 0}, { 4, 0}, { 3, 0}, {-2, 1}, { 1, 0},
        /* 37-42 */ { 3, 1}, {-4, 0}, { 5, 0}, { 6, 0}, { 1, 1}, { 2, 0},
        /* 43-48 */ { 5, 1}, { 4, 1}, { 3, 0}, { 2, 0}, {-1, 0}, { 6, 0},
        /* 49-54 */ { 1, 0}, { 2, 1}, {-3, 0}, { 4, 0}, { 5, 0}, { 6, 1},
        /* 55-60 */ { 4, 0}, { 3, 0}, {-2, 0}, { 1, 1}, {-6, 0}, {-5, 0},
        /* 61-66 */ { 6, 0}, { 1, 0}, { 2, 0}, { 3, 1}, {-4, 1}, { 5, 0},
        /* 67-72 */ { 2, 1}, {-1, 0}, { 6, 1}, {-5, 1}, { 4, 0}, { 3, 0},
        /* 73-78 */ { 5, 0}, {-6, 0}, { 1, 1}, {-2, 0}, { 3, 0}, { 4, 0},
        /* 79-84 */ { 1, 0}, { 6, 1}, {-5, 1}, { 4, 0}, {-3, 1}, { 2, 0},
        /* 85-90 */ { 3, 0}, {-4, 1}, { 5, 0}, { 6, 0}, {-1, 0}, { 2, 1},
        /* 91-96 */ { 6, 0}, {-5, 0}, { 4, 1}, { 3, 1}, {-2, 0}, { 1, 1},
    },
    // Norms
    {
        // Male
        {{47.3, 8.6}, {44.8, 9.4}, {51.2, 8.1}, {49.5, 7.9}, {41.7, 9.8}, {50.4, 8.7},
         {108.6, 15.9}, {284.9, 33.8}},
        // Female
        {{48.1, 8.9}, {43.6, 9.1}, {49.9, 8.3}, {50.8, 8.2}, {42.9, 10.1}, {46.9, 8.5},
         {107.2, 16.4}, {282.2, 34.5}},
        // Combined
        {{47.7, 8.8}, {44.2, 9.3}, {50.6, 8.2}, {50.1, 8.1}, {42.3, 10.0}, {48.7, 8.6},
         {107.9, 16.2}, {283.6, 34.3}},
    },
};

} // namespace zeb
