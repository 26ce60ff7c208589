#include "ai/search_board.h"

#include <cstring>
#include <utility>

#include "game/game_state.h"

std::array<search_position, SEARCH_DEPTH_SLOTS> position_stack;
int stack_top = 0;
std::array<move_list, SEARCH_DEPTH_SLOTS> move_lists;
uint64_t search_node_count = 0;

namespace {

constexpr int PIT_BYTES = 12;
constexpr int POSITION_BYTES = 14;
constexpr int AWARI_STOPS = 11;   // every pit but the emptied one
constexpr int MANCALA_STOPS = 13; // every pit and the mover's store
constexpr int DIRECT_STONES = 32; // sowings of fewer stones are read whole from a table
constexpr int HIGH_WORD = 6;      // first byte of the second word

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

// A whole sowing as two additions to the overlapping words at bytes 0..7 and 6..13 (the first
// leaves bytes 6 and 7 alone). Each word holds the exact integer change, borrows included, so
// the sums are right on either byte order as long as every count stays within 0..255.
struct alignas(32) sow_step {
    uint64_t low;
    uint64_t high;
    int8_t last;      // byte of the last stone, -1 for no stone
    int8_t chain;     // Awari: last when it lies in the opponent's row; Mancala: in the mover's row
    int8_t chain_end; // one past the row of chain
};

using sow_table = std::array<std::array<sow_step, DIRECT_STONES>, PIT_BYTES>;

constexpr uint64_t word_change(const int (&change)[POSITION_BYTES], int first, int count) {
    uint64_t word = 0;
    for (int b = 0; b < count; ++b) {
        const int shift = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? 8 * b : 8 * (7 - b);
        word += static_cast<uint64_t>(static_cast<int64_t>(change[first + b])) << shift;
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
            step.low = word_change(change, 0, HIGH_WORD);
            step.high = word_change(change, HIGH_WORD, 8);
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

inline uint64_t load_word(const int8_t *from) {
    uint64_t word;
    std::memcpy(&word, from, sizeof word);
    return word;
}

inline void store_word(int8_t *to, uint64_t word) {
    std::memcpy(to, &word, sizeof word);
}

// Adds a sowing to the position. The low word first: its bytes 6 and 7 are stale, and the high
// word puts them right.
inline void add_sowing(int8_t *counts, uint64_t low, uint64_t high) {
    store_word(counts, load_word(counts) + low);
    store_word(counts + HIGH_WORD, load_word(counts + HIGH_WORD) + high);
}

// Sowings of many laps: the rest, plus whole laps by linearity. Kept out of line, since the
// search almost never sees them.
template <int STOPS>
__attribute__((noinline, cold)) const sow_step &sow_laps(const sow_table &table, int8_t *counts,
                                                         int start, unsigned n) {
    unsigned rest = n % STOPS;
    if (rest == 0)
        rest = STOPS;
    const uint64_t laps = (n - rest) / STOPS;
    const sow_step &step = table[start][rest];
    const sow_step &lap = table[start][STOPS];
    add_sowing(counts, step.low + laps * lap.low, step.high + laps * lap.high);
    return step;
}

// Empties byte start and sows its stones; returns the step that tells where the last one fell.
template <int STOPS> inline const sow_step &sow(const sow_table &table, int8_t *counts, int start) {
    // Read as unsigned so that no count, however wrong, can index outside the table.
    const unsigned n = static_cast<uint8_t>(counts[start]);
    if (__builtin_expect(n >= DIRECT_STONES, 0))
        return sow_laps<STOPS>(table, counts, start, n);
    const sow_step &step = table[start][n];
    add_sowing(counts, step.low, step.high);
    return step;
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

static inline bool is_captured(int8_t stones) {
    return static_cast<uint8_t>(stones - 2) < 2;
}

int search_awari_move(int side, move_handle move) {
    int8_t *const counts = current_counts();
    const sow_step &step = sow<AWARI_STOPS>(
        AWARI_TABLE, counts, search_byte(side, *static_cast<const move_record *>(move)));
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

int search_mancala_move(int side, move_handle move) {
    int8_t *const counts = current_counts();
    const sow_step &step = sow<MANCALA_STOPS>(
        MANCALA_TABLE, counts, search_byte(side, *static_cast<const move_record *>(move)));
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

void unmake_move(int, move_handle) {}

// The end of a game inside the search. Each side banks its own row, unlike the live final
// count: deliberate.
__attribute__((noinline)) static void bank_rows(int8_t *counts) {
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
}

int32_t evaluate(int side) {
    int8_t *const counts = current_counts();
    uint32_t south_head, north_head;
    uint16_t south_tail, north_tail;
    std::memcpy(&south_head, counts, 4);
    std::memcpy(&south_tail, counts + 4, 2);
    std::memcpy(&north_head, counts + 6, 4);
    std::memcpy(&north_tail, counts + 10, 2);
    if ((south_head | south_tail) == 0 || (north_head | north_tail) == 0)
        bank_rows(counts);
    const int8_t *const stores = counts + SEARCH_STORE_BYTE;
    return stores[side] - stores[side ^ 1];
}
