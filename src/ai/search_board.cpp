#include "ai/search_board.h"

#include <cstring>
#include <type_traits>
#include <utility>

#include "game/game_state.h"

std::array<search_position, SEARCH_DEPTH_SLOTS> position_stack;
int stack_top = 0;
std::array<move_list, SEARCH_DEPTH_SLOTS> move_lists;
size_t search_node_count = 0;

namespace {

constexpr int PIT_BYTES = 12;
constexpr int POSITION_BYTES = 14;
constexpr int AWARI_STOPS = 11;   // every pit but the emptied one
constexpr int MANCALA_STOPS = 13; // every pit and the mover's store
constexpr int DIRECT_STONES = 32; // sowings of fewer stones are read whole from a table

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__,
              "the sowing words need a plain byte order");

// Stop j (1-based, within one lap) of a sowing from byte start. Both rows run towards lower
// bytes in search order, so the pits form one ring of falling byte numbers; Mancala puts the
// mover's store after byte 6 * side, the mover's row index 0.
constexpr int awari_stop(int start, int j) {
    return (start - j + PIT_BYTES) % PIT_BYTES;
}

constexpr int mancala_stop(int start, int j) {
    const int side = start / SEARCH_ROW_PITS;
    const int before_store = start - SEARCH_ROW_PITS * side;
    if (j <= before_store)
        return start - j;
    if (j == before_store + 1)
        return SEARCH_STORE_BYTE + side;
    return (start - j + 1 + PIT_BYTES) % PIT_BYTES;
}

// A whole sowing is a few additions of machine words over the position: two overlapping words
// at bytes 0..7 and 6..13 on a 64-bit machine, four at 0, 4, 8 and 10 on a 32-bit one. Each word
// carries the exact integer change of the bytes it owns (up to where the next word starts),
// borrows included, so the sums are right on either byte order as long as every count stays
// within 0..255; the bytes a word shares with the next one are left to that one.
using sow_word = std::conditional_t<(sizeof(void *) >= 8), uint64_t, uint32_t>;
constexpr int WORD_BYTES = sizeof(sow_word);
constexpr int SOW_WORDS = (POSITION_BYTES + WORD_BYTES - 1) / WORD_BYTES;

constexpr int word_start(int w) {
    return w == SOW_WORDS - 1 ? POSITION_BYTES - WORD_BYTES : w * WORD_BYTES;
}

constexpr int word_end(int w) {
    return w == SOW_WORDS - 1 ? POSITION_BYTES : word_start(w + 1);
}

struct alignas(32) sow_step {
    std::array<sow_word, SOW_WORDS> words;
    int8_t last;      // byte of the last stone, -1 for no stone
    int8_t chain;     // Awari: last when it lies in the opponent's row; Mancala: in the mover's row
    int8_t chain_end; // one past the row of chain
};

using sow_table = std::array<std::array<sow_step, DIRECT_STONES>, PIT_BYTES>;

constexpr sow_word word_change(const int (&change)[POSITION_BYTES], int w) {
    sow_word word = 0;
    for (int b = word_start(w); b < word_end(w); ++b) {
        const int place = b - word_start(w);
        const int shift =
            8 * (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? place : WORD_BYTES - 1 - place);
        word +=
            static_cast<sow_word>(static_cast<uint64_t>(static_cast<int64_t>(change[b])) << shift);
    }
    return word;
}

// Sows stone by stone once, at compile time, so the search only adds.
template <int STOPS, int (*STOP)(int, int), bool MANCALA> constexpr sow_table make_table() {
    static_assert(STOPS < DIRECT_STONES, "one full lap must be a direct step");
    sow_table table{};
    for (int start = 0; start < PIT_BYTES; ++start) {
        const int side = start / SEARCH_ROW_PITS;
        for (int n = 0; n < DIRECT_STONES; ++n) {
            int change[POSITION_BYTES]{};
            change[start] -= n;
            int last = -1;
            for (int stone = 0; stone < n; ++stone) {
                last = STOP(start, stone % STOPS + 1);
                ++change[last];
            }
            sow_step &step = table[start][n];
            for (int w = 0; w < SOW_WORDS; ++w)
                step.words[w] = word_change(change, w);
            step.last = static_cast<int8_t>(last);
            const bool in_pits = last >= 0 && last < PIT_BYTES;
            const bool in_mover_row = in_pits && last / SEARCH_ROW_PITS == side;
            const bool chain = MANCALA ? in_mover_row : in_pits && !in_mover_row;
            step.chain = static_cast<int8_t>(chain ? last : -1);
            step.chain_end =
                static_cast<int8_t>(chain ? last - last % SEARCH_ROW_PITS + SEARCH_ROW_PITS : 0);
        }
    }
    return table;
}

constexpr sow_table AWARI_TABLE = make_table<AWARI_STOPS, awari_stop, false>();
constexpr sow_table MANCALA_TABLE = make_table<MANCALA_STOPS, mancala_stop, true>();

using sow_words = std::array<sow_word, SOW_WORDS>;

// The bytes of side's row in each word, for telling an empty row with a few word tests.
constexpr sow_words row_mask(int side) {
    int bytes[POSITION_BYTES]{};
    for (int k = 0; k < SEARCH_ROW_PITS; ++k)
        bytes[SEARCH_ROW_PITS * side + k] = 0xFF;
    sow_words mask{};
    for (int w = 0; w < SOW_WORDS; ++w)
        mask[w] = word_change(bytes, w);
    return mask;
}

constexpr sow_words SOUTH_ROW_MASK = row_mask(SOUTH);
constexpr sow_words NORTH_ROW_MASK = row_mask(NORTH);

inline sow_word load_word(const int8_t *from) {
    sow_word word;
    std::memcpy(&word, from, WORD_BYTES);
    return word;
}

inline void store_word(int8_t *to, sow_word word) {
    std::memcpy(to, &word, WORD_BYTES);
}

template <size_t... W>
inline bool row_is_empty(const int8_t *counts, const sow_words &mask, std::index_sequence<W...>) {
    return ((load_word(counts + word_start(W)) & mask[W]) | ...) == 0;
}

inline bool row_is_empty(const int8_t *counts, const sow_words &mask) {
    return row_is_empty(counts, mask, std::make_index_sequence<SOW_WORDS>());
}

template <size_t... W>
inline void add_words(int8_t *counts, const sow_words &change, std::index_sequence<W...>) {
    const sow_word words[] = {
        static_cast<sow_word>(load_word(counts + word_start(W)) + change[W])...};
    (store_word(counts + word_start(W), words[W]), ...);
}

// Adds a sowing to the position: every word read before any is written, then written in order,
// so that each shared byte ends with the value of the word that owns it.
inline void add_sowing(int8_t *counts, const sow_words &change) {
    add_words(counts, change, std::make_index_sequence<SOW_WORDS>());
}

// The address of every slot, so that finding the current one is a single load.
template <size_t... SLOT>
constexpr std::array<int8_t *, sizeof...(SLOT)> slot_addresses(std::index_sequence<SLOT...>) {
    return {position_stack[SLOT].counts.data()...};
}
constexpr std::array<int8_t *, SEARCH_DEPTH_SLOTS> SLOT_COUNTS =
    slot_addresses(std::make_index_sequence<SEARCH_DEPTH_SLOTS>());

inline int8_t *current_counts() {
    return SLOT_COUNTS[stack_top];
}

inline bool is_captured(int8_t stones) {
    return static_cast<uint8_t>(stones - 2) < 2;
}

// The Awari move after its sowing: the capture chain in the opponent's row.
inline int finish_awari(int side, int8_t *counts, const sow_step &step) {
    int pit = step.chain;
    if (pit >= 0 && is_captured(counts[pit])) {
        // The chain walks back against the sowing, which is up the bytes in search order.
        const int row_end = step.chain_end;
        int8_t &store = counts[SEARCH_STORE_BYTE + side];
        do {
            store = static_cast<int8_t>(store + counts[pit]);
            counts[pit] = 0;
            ++pit;
        } while (pit < row_end && is_captured(counts[pit]));
    }
    return other_side(side);
}

// The Mancala move after its sowing: the extra turn, or the capture across the board.
inline int finish_mancala(int side, int8_t *counts, const sow_step &step) {
    if (step.last >= SEARCH_STORE_BYTE)
        return side;
    const int pit = step.chain;
    if (pit >= 0 && counts[pit] == 1) {
        // Byte b faces byte 11 - b, as pit i faces pit 11 - i.
        const int facing = PIT_BYTES - 1 - pit;
        if (counts[facing] != 0) {
            int8_t &store = counts[SEARCH_STORE_BYTE + side];
            store = static_cast<int8_t>(store + 1 + counts[facing]);
            counts[pit] = 0;
            counts[facing] = 0;
        }
    }
    return other_side(side);
}

using finish_fn = int (*)(int side, int8_t *counts, const sow_step &step);

// Moves of many laps: the rest, plus whole laps by linearity. Kept out of line, since the
// search almost never sees them.
template <int STOPS, finish_fn FINISH>
[[gnu::noinline, gnu::cold]] int play_laps(const sow_table &table, int side, int8_t *counts,
                                           int start, unsigned n) {
    unsigned rest = n % STOPS;
    if (rest == 0)
        rest = STOPS;
    const sow_step &step = table[start][rest];
    const sow_word laps = (n - rest) / STOPS;
    sow_words change = step.words;
    for (int w = 0; w < SOW_WORDS; ++w)
        change[w] += laps * table[start][STOPS].words[w];
    add_sowing(counts, change);
    return FINISH(side, counts, step);
}

// Empties the pit of the move, sows its stones and finishes the move by the rules.
template <int STOPS, finish_fn FINISH>
inline int play_move(const sow_table &table, int side, move_handle move) {
    int8_t *const counts = current_counts();
    const int start = search_byte(side, *static_cast<const move_record *>(move));
    // Read as unsigned so that no count, however wrong, can index outside the table.
    const unsigned n = static_cast<uint8_t>(counts[start]);
    if (__builtin_expect(n >= DIRECT_STONES, 0))
        return play_laps<STOPS, FINISH>(table, side, counts, start, n);
    const sow_step &step = table[start][n];
    add_sowing(counts, step.words);
    return FINISH(side, counts, step);
}

} // namespace

void prepare_search() {
    for (move_list &list : move_lists)
        for (int j = 0; j < SEARCH_ROW_PITS; ++j)
            list.handles[j] = &list.records[j];
    int8_t *const root = position_stack[0].counts.data();
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        root[search_byte(SOUTH, k)] = static_cast<int8_t>(game_state.pits[5 - k]);
        root[search_byte(NORTH, k)] = static_cast<int8_t>(game_state.pits[11 - k]);
    }
    root[SEARCH_STORE_BYTE + SOUTH] = 0;
    root[SEARCH_STORE_BYTE + NORTH] = 0;
    stack_top = 0;
}

void push_position() {
    const int top = stack_top;
    const int8_t *const from = SLOT_COUNTS[top];
    std::memcpy(const_cast<int8_t *>(from) + POSITION_BYTES, from, POSITION_BYTES);
    stack_top = top + 1;
    ++search_node_count;
}

void pop_position() {
    --stack_top;
}

const move_handle *generate_moves(int side, int *count) {
    const int top = stack_top;
    const int8_t *const row = SLOT_COUNTS[top] + SEARCH_ROW_PITS * side;
    move_list &list = move_lists[top];
    int n = 0;
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        list.records[n] = k;
        n += row[k] != 0;
    }
    *count = n;
    return n != 0 ? list.handles.data() : nullptr;
}

int search_awari_move(int side, move_handle move) {
    return play_move<AWARI_STOPS, finish_awari>(AWARI_TABLE, side, move);
}

int search_mancala_move(int side, move_handle move) {
    return play_move<MANCALA_STOPS, finish_mancala>(MANCALA_TABLE, side, move);
}

void unmake_move(int, move_handle) {}

static int32_t score(const int8_t *counts, int side) {
    const int8_t *const stores = counts + SEARCH_STORE_BYTE;
    return stores[side] - stores[side ^ 1];
}

// The end of a game inside the search. Each side banks its own row, unlike the live final
// count: deliberate. Out of line, so that the usual evaluation makes no call.
[[gnu::noinline]] static int32_t bank_rows_and_score(int8_t *counts, int side) {
    int south = 0;
    int north = 0;
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        south += counts[search_byte(SOUTH, k)];
        north += counts[search_byte(NORTH, k)];
    }
    int8_t *const stores = counts + SEARCH_STORE_BYTE;
    stores[SOUTH] = static_cast<int8_t>(stores[SOUTH] + south);
    stores[NORTH] = static_cast<int8_t>(stores[NORTH] + north);
    std::memset(counts, 0, PIT_BYTES);
    return score(counts, side);
}

int32_t evaluate(int side) {
    int8_t *const counts = current_counts();
    if (row_is_empty(counts, SOUTH_ROW_MASK) || row_is_empty(counts, NORTH_ROW_MASK))
        return bank_rows_and_score(counts, side);
    return score(counts, side);
}
