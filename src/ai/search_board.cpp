#include "ai/search_board.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "game/game_state.h"

std::array<search_position, SEARCH_DEPTH_SLOTS> position_stack;
int stack_top = 0;
std::array<move_list, SEARCH_DEPTH_SLOTS> move_lists;
size_t search_node_count = 0;

namespace {

constexpr int PIT_BYTES = 12;
constexpr int ROW_STONES_BYTE = 14; // plus the side
constexpr int SLOT_BYTES = sizeof(search_position);
constexpr int AWARI_STOPS = 11;   // every pit but the emptied one
constexpr int MANCALA_STOPS = 13; // every pit and the mover's store
constexpr int DIRECT_STONES = 32; // sowings of fewer stones are read whole from a table

static_assert(SLOT_BYTES == 16 && alignof(search_position) == 16 &&
                  offsetof(search_position, row_stones) == ROW_STONES_BYTE,
              "a slot is four aligned 32-bit words, or two 64-bit ones");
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

// A whole sowing is a few additions of machine words over the slot: two 8-byte words on a
// 64-bit machine, four 4-byte words on a 32-bit one. Each word carries the exact integer change
// of its bytes, borrows included, so the sums are right on either byte order as long as every
// count stays within 0..255 (SEARCH_MAX_STONES).
using sow_word = std::conditional_t<(sizeof(void *) >= 8), uint64_t, uint32_t>;
constexpr int WORD_BYTES = sizeof(sow_word);
constexpr int SLOT_WORDS = SLOT_BYTES / WORD_BYTES;
using slot_words = std::array<sow_word, SLOT_WORDS>;
// The same words as one vector value, so that the compiler keeps them in registers; without
// vector units it is plain word arithmetic.
using slot_vector = sow_word __attribute__((vector_size(SLOT_BYTES)));

inline slot_vector to_vector(const slot_words &words) {
    slot_vector vector;
    std::memcpy(&vector, &words, sizeof vector);
    return vector;
}

struct alignas(32) sow_step {
    slot_words words;
    uint32_t tail;    // the change of bytes 12..15 alone, as one 32-bit word of the same kind
    int8_t last;      // byte of the last stone, -1 for no stone
    int8_t chain;     // Awari: last when it lies in the opponent's row; Mancala: in the mover's row
    int8_t chain_end; // one past the row of chain
    int8_t side;      // the mover
    // The count of byte chain before the sowing from which the move captures there: Awari takes
    // capture_from and capture_from + 1, and as the sowing adds the same to every byte from
    // chain to chain_end (make_table checks it), the same holds along the chain; Mancala's last
    // stone must find exactly capture_from. Then what the sowing adds to the byte facing
    // chain, negative for the emptied pit (Mancala).
    int16_t capture_from;
    int16_t facing_gain;
};

using sow_table = std::array<std::array<sow_step, DIRECT_STONES>, PIT_BYTES>;

// Where byte place of a word of the given size sits in it, by the machine's byte order.
constexpr int byte_shift(int place, int word_bytes) {
    return 8 * (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? place : word_bytes - 1 - place);
}

template <typename WORD>
constexpr WORD word_change(const int (&change)[SLOT_BYTES], int first_byte) {
    WORD word = 0;
    for (int place = 0; place < static_cast<int>(sizeof(WORD)); ++place) {
        const int64_t byte = change[first_byte + place];
        word += static_cast<WORD>(static_cast<uint64_t>(byte) << byte_shift(place, sizeof(WORD)));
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
            int change[SLOT_BYTES]{};
            change[start] -= n;
            change[ROW_STONES_BYTE + side] -= n;
            int last = -1;
            for (int stone = 0; stone < n; ++stone) {
                last = STOP(start, stone % STOPS + 1);
                ++change[last];
                if (last < PIT_BYTES)
                    ++change[ROW_STONES_BYTE + last / SEARCH_ROW_PITS];
            }
            sow_step &step = table[start][n];
            for (int w = 0; w < SLOT_WORDS; ++w)
                step.words[w] = word_change<sow_word>(change, w * WORD_BYTES);
            step.tail = word_change<uint32_t>(change, SEARCH_STORE_BYTE);
            step.side = static_cast<int8_t>(side);
            step.last = static_cast<int8_t>(last);
            const bool in_pits = last >= 0 && last < PIT_BYTES;
            const bool in_mover_row = in_pits && last / SEARCH_ROW_PITS == side;
            const bool chain = MANCALA ? in_mover_row : in_pits && !in_mover_row;
            step.chain = static_cast<int8_t>(chain ? last : -1);
            step.chain_end =
                static_cast<int8_t>(chain ? last - last % SEARCH_ROW_PITS + SEARCH_ROW_PITS : 0);
            // Awari captures 2 or 3 stones after the sowing, Mancala's lone stone is 1.
            step.capture_from = static_cast<int16_t>(chain ? (MANCALA ? 1 : 2) - change[last] : 0);
            step.facing_gain =
                static_cast<int16_t>(MANCALA && chain ? change[PIT_BYTES - 1 - last] : 0);
        }
    }
    return table;
}

// The leaves read the counts of an Awari capture chain from the parent's by capture_from.
constexpr bool chain_gains_are_uniform(const sow_table &table) {
    for (int start = 0; start < PIT_BYTES; ++start) {
        const int side = start / SEARCH_ROW_PITS;
        for (int n = 0; n < DIRECT_STONES; ++n) {
            const sow_step &step = table[start][n];
            if (step.chain < 0)
                continue;
            for (int b = step.chain; b < step.chain_end; ++b) {
                int stones = -(b == start ? n : 0);
                for (int stone = 0; stone < n; ++stone)
                    stones += awari_stop(start, stone % AWARI_STOPS + 1) == b;
                if (stones != 2 - step.capture_from || b / SEARCH_ROW_PITS == side)
                    return false;
            }
        }
    }
    return true;
}

constexpr sow_table AWARI_TABLE = make_table<AWARI_STOPS, awari_stop, false>();
constexpr sow_table MANCALA_TABLE = make_table<MANCALA_STOPS, mancala_stop, true>();
static_assert(chain_gains_are_uniform(AWARI_TABLE), "an Awari chain gains the same in every pit");

// The slot's type tells the compiler that it is aligned, so these are plain word moves.
inline slot_vector load_words(const search_position &slot) {
    slot_vector words;
    std::memcpy(&words, &slot, sizeof words);
    return words;
}

inline void store_words(search_position &slot, slot_vector words) {
    std::memcpy(&slot, &words, sizeof words);
}

inline void add_sowing(search_position &slot, const slot_words &change) {
    store_words(slot, load_words(slot) + to_vector(change));
}

inline search_position &current_slot() {
    return position_stack[stack_top];
}

inline bool is_captured(int8_t stones) {
    return static_cast<unsigned>(static_cast<uint8_t>(stones)) - 2 < 2;
}

inline void take_stones(search_position &slot, int side, int row, int stones) {
    int8_t &store = slot.counts[SEARCH_STORE_BYTE + side];
    store = static_cast<int8_t>(store + stones);
    slot.row_stones[row] = static_cast<uint8_t>(slot.row_stones[row] - stones);
}

// The capture chain of an Awari move in the opponent's row, after its sowing.
inline void capture_chain(int side, search_position &slot, const sow_step &step) {
    int pit = step.chain;
    if (pit >= 0 && is_captured(slot.counts[pit])) {
        // The chain walks back against the sowing, which is up the bytes in search order.
        const int row_end = step.chain_end;
        int taken = 0;
        do {
            taken += slot.counts[pit];
            slot.counts[pit] = 0;
            ++pit;
        } while (pit < row_end && is_captured(slot.counts[pit]));
        take_stones(slot, side, other_side(side), taken);
    }
}

inline int finish_awari(int side, search_position &slot, const sow_step &step) {
    capture_chain(side, slot, step);
    return other_side(side);
}

// The capture across the board of a Mancala move after its sowing; a move that ends in the
// store has no chain.
inline void capture_across(int side, search_position &slot, const sow_step &step) {
    const int pit = step.chain;
    if (pit >= 0 && slot.counts[pit] == 1) {
        // Byte b faces byte 11 - b, as pit i faces pit 11 - i.
        const int facing = PIT_BYTES - 1 - pit;
        const int across = slot.counts[facing];
        if (across != 0) {
            slot.counts[pit] = 0;
            slot.counts[facing] = 0;
            take_stones(slot, side, side, 1);
            take_stones(slot, side, other_side(side), across);
        }
    }
}

// The Mancala move after its sowing: the extra turn, or the capture across the board.
inline int finish_mancala(int side, search_position &slot, const sow_step &step) {
    if (step.last >= SEARCH_STORE_BYTE)
        return side;
    capture_across(side, slot, step);
    return other_side(side);
}

using finish_fn = int (*)(int side, search_position &slot, const sow_step &step);
using capture_fn = void (*)(int side, search_position &slot, const sow_step &step);

// Sowings of many laps: the rest, plus whole laps by linearity. A lap adds a stone to every
// byte it stops at; the emptied pit loses the whole lap unless it is a stop itself (Mancala).
template <int STOPS>
[[gnu::always_inline]] inline sow_step lap_step_of(const sow_table &table, int start, unsigned n) {
    unsigned rest = n % STOPS;
    if (rest == 0)
        rest = STOPS;
    const sow_step &lap = table[start][STOPS];
    const unsigned laps = (n - rest) / STOPS;
    sow_step step = table[start][rest];
    for (int w = 0; w < SLOT_WORDS; ++w)
        step.words[w] += laps * lap.words[w];
    step.tail += laps * lap.tail;
    constexpr int START_STOPS = STOPS == MANCALA_STOPS ? 1 : 0;
    const auto lap_gain = [start](int b) { return b == start ? START_STOPS - STOPS : 1; };
    if (step.chain >= 0) {
        step.capture_from = static_cast<int16_t>(step.capture_from - laps * lap_gain(step.chain));
        const int facing = PIT_BYTES - 1 - step.chain;
        step.facing_gain = static_cast<int16_t>(step.facing_gain + laps * lap_gain(facing));
    }
    return step;
}

// Empties the pit of the move, sows its stones and finishes the move by the rules.
template <int STOPS, finish_fn FINISH>
[[gnu::always_inline]] inline int play_move(const sow_table &table, int side, move_handle move) {
    search_position &slot = current_slot();
    const int start = search_byte(side, *static_cast<const move_record *>(move));
    // Read as unsigned so that no count, however wrong, can index outside the table.
    const unsigned n = static_cast<uint8_t>(slot.counts[start]);
    if (__builtin_expect(n >= DIRECT_STONES, 0)) {
        const sow_step step = lap_step_of<STOPS>(table, start, n);
        add_sowing(slot, step.words);
        return FINISH(side, slot, step);
    }
    const sow_step &step = table[start][n];
    add_sowing(slot, step.words);
    return FINISH(side, slot, step);
}

// A store byte holds a gain since the root, never negative and, as the board holds at most
// SEARCH_MAX_STONES, never past 255: it is read unsigned.
inline int store_of(const search_position &slot, int side) {
    return static_cast<uint8_t>(slot.counts[SEARCH_STORE_BYTE + side]);
}

int32_t score(const search_position &slot, int side) {
    const int32_t south_ahead = store_of(slot, SOUTH) - store_of(slot, NORTH);
    return side == SOUTH ? south_ahead : -south_ahead;
}

// The end of a game inside the search. Each side banks its own row, unlike the live final
// count: deliberate.
inline int32_t bank_rows_and_score(search_position &slot, int side) {
    for (const int row : {SOUTH, NORTH})
        take_stones(slot, row, row, slot.row_stones[row]);
    std::fill_n(slot.counts.begin(), PIT_BYTES, 0);
    return score(slot, side);
}

// The callbacks, written once and inlined both into the engine below and into the external
// functions of the pointer form.
[[gnu::always_inline]] inline void push_slot() {
    const int top = stack_top;
    // The slot below is reached from the new one, so that the compiler sees they are apart.
    search_position *const slot = &position_stack[top + 1];
    store_words(*slot, load_words(slot[-1]));
    stack_top = top + 1;
}

[[gnu::always_inline]] inline void pop_slot() {
    --stack_top;
}

[[gnu::always_inline]] inline const move_handle *list_moves(int side, int *count) {
    const int top = stack_top;
    const int8_t *const row = position_stack[top].counts.data() + SEARCH_ROW_PITS * side;
    move_list &list = move_lists[top];
    int n = 0;
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        list.records[n] = static_cast<move_record>(k);
        n += row[k] != 0;
    }
    *count = n;
    search_node_count += n;
    return n != 0 ? list.handles.data() : nullptr;
}

[[gnu::always_inline]] inline int play_awari(int side, move_handle move) {
    return play_move<AWARI_STOPS, finish_awari>(AWARI_TABLE, side, move);
}

[[gnu::always_inline]] inline int play_mancala(int side, move_handle move) {
    return play_move<MANCALA_STOPS, finish_mancala>(MANCALA_TABLE, side, move);
}

[[gnu::always_inline]] inline void unmake_nothing(int, move_handle) {}

[[gnu::always_inline]] inline int32_t evaluate_slot(int side) {
    search_position &slot = current_slot();
    if (slot.row_stones[SOUTH] == 0 || slot.row_stones[NORTH] == 0)
        return bank_rows_and_score(slot, side);
    return score(slot, side);
}

// The engine's own set plays a move lazily: most nodes are leaves, whose slot would be written
// only for the evaluation to read two words of it. make_move keeps the step it found, and the
// slot on top stays the one below plus that step until a callback needs the whole of it:
// generate_moves writes it out, evaluate reads what it needs from the slot below and the step.
// This holds only for the engine's order (push, make, then generate or evaluate), so these
// callbacks are never installed for the pointer form.
const sow_step *pending_step = nullptr; // the step of the slot on top, not yet written out
sow_step lap_step;                      // a pending sowing of whole laps
// What a slot written out is valued with: it changes nothing and captures nothing.
constexpr sow_step NO_SOWING = {{}, 0, -1, -1, 0, 0, 0, 0};

template <bool MANCALA> struct lazy_rules;
template <> struct lazy_rules<false> {
    static constexpr int STOPS = AWARI_STOPS;
    static constexpr capture_fn CAPTURE = capture_chain;
    static constexpr const sow_table &TABLE = AWARI_TABLE;
};
template <> struct lazy_rules<true> {
    static constexpr int STOPS = MANCALA_STOPS;
    static constexpr capture_fn CAPTURE = capture_across;
    static constexpr const sow_table &TABLE = MANCALA_TABLE;
};

// The moves the engine's own set lists: one record a pit and rule set, which begins with the
// row index, as every move record does, and carries what playing it needs.
struct search_move {
    move_record row_index;
    int8_t start;            // its byte
    const sow_step *sowings; // the table's steps from that byte, by stone count
};
static_assert(offsetof(search_move, row_index) == 0, "a handle reads as its row index");

using side_moves = std::array<search_move, SEARCH_ROW_PITS>;

template <bool MANCALA> constexpr std::array<side_moves, 2> make_search_moves() {
    std::array<side_moves, 2> moves{};
    for (const int side : {SOUTH, NORTH}) {
        for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
            const int start = search_byte(side, k);
            moves[side][k] = {static_cast<move_record>(k), static_cast<int8_t>(start),
                              lazy_rules<MANCALA>::TABLE[start].data()};
        }
    }
    return moves;
}

template <bool MANCALA>
constexpr std::array<side_moves, 2> SEARCH_MOVES = make_search_moves<MANCALA>();

// Every list of moves there can be, by the set of non-empty pits of the row (bit k for row index
// k), each in the order list_moves gives.
constexpr int ROW_SETS = 1 << SEARCH_ROW_PITS;

struct move_choices {
    std::array<std::array<move_handle, SEARCH_ROW_PITS>, ROW_SETS> handles;
    std::array<uint8_t, ROW_SETS> counts;
};

constexpr move_choices make_move_choices(const side_moves &moves) {
    move_choices choices{};
    for (int set = 0; set < ROW_SETS; ++set) {
        int n = 0;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            if (set & (1 << k))
                choices.handles[set][n++] = &moves[k];
        choices.counts[set] = static_cast<uint8_t>(n);
    }
    return choices;
}

template <bool MANCALA>
constexpr std::array<move_choices, 2> MOVE_CHOICES = {
    make_move_choices(SEARCH_MOVES<MANCALA>[SOUTH]),
    make_move_choices(SEARCH_MOVES<MANCALA>[NORTH])};

[[gnu::always_inline]] inline void push_lazily() {
    ++stack_top;
}

template <bool MANCALA> [[gnu::always_inline]] inline int play_lazily(int side, move_handle move) {
    using rules = lazy_rules<MANCALA>;
    const search_position &below = position_stack[stack_top - 1];
    // Every move this set plays is one it listed (search_board_node sees to its first one).
    const search_move &record = *static_cast<const search_move *>(move);
    const int start = record.start;
    const size_t n = static_cast<uint8_t>(below.counts[start]);
    const sow_step *step;
    if (__builtin_expect(n < DIRECT_STONES, 1)) {
        step = &record.sowings[n];
    } else {
        // Built where it touches no slot and calls nothing, so that the loops around keep
        // what they hold in registers.
        lap_step = lap_step_of<rules::STOPS>(rules::TABLE, start, n);
        step = &lap_step;
    }
    pending_step = step;
    if (MANCALA && step->last >= SEARCH_STORE_BYTE)
        return side;
    return other_side(side);
}

// Writes slot out as the slot below it plus step, capture included.
template <bool MANCALA>
[[gnu::always_inline]] inline void write_out_step(search_position *slot, const sow_step &step) {
    slot_words words;
    std::memcpy(&words, &slot[-1], sizeof words);
    for (int w = 0; w < SLOT_WORDS; ++w)
        words[w] += step.words[w];
    std::memcpy(slot, &words, sizeof words);
    // The side to move is known already; only a capture is left.
    lazy_rules<MANCALA>::CAPTURE(step.side, *slot, step);
}

template <bool MANCALA> [[gnu::always_inline]] inline void write_out_pending() {
    const sow_step *const step = pending_step;
    if (step == nullptr)
        return;
    pending_step = nullptr;
    write_out_step<MANCALA>(&position_stack[stack_top], *step);
}

template <bool MANCALA>
[[gnu::always_inline]] inline const move_handle *list_moves_lazily(int side, int *count) {
    write_out_pending<MANCALA>();
    const int8_t *const row = position_stack[stack_top].counts.data() + SEARCH_ROW_PITS * side;
    unsigned set = 0;
    if constexpr (WORD_BYTES == 8 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        // The row and the two bytes after it as one word: the top bit of each non-empty byte,
        // gathered into the low bits by a multiplication whose partial products never meet.
        constexpr uint64_t LOW_SEVEN = 0x7f7f7f7f7f7f7f7full;
        constexpr uint64_t GATHER =
            1ull << 35 | 1ull << 28 | 1ull << 21 | 1ull << 14 | 1ull << 7 | 1;
        uint64_t word;
        std::memcpy(&word, row, sizeof word);
        const uint64_t full = (((word & LOW_SEVEN) + LOW_SEVEN) | word) & ~LOW_SEVEN;
        set = static_cast<unsigned>(((full >> 7) * GATHER) >> 35) & (ROW_SETS - 1);
    } else {
        std::array<int8_t, SEARCH_ROW_PITS> pits;
        std::memcpy(&pits, row, sizeof pits);
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            set |= static_cast<unsigned>(pits[k] != 0) << k;
    }
    const move_choices &choices = MOVE_CHOICES<MANCALA>[side];
    const int n = choices.counts[set];
    *count = n;
    search_node_count += n;
    return n != 0 ? choices.handles[set].data() : nullptr;
}

inline uint32_t load_tail(const search_position &slot) {
    uint32_t tail;
    std::memcpy(&tail, slot.counts.data() + SEARCH_STORE_BYTE, sizeof tail);
    return tail;
}

// Byte 12 + place of a slot, from its last word.
inline unsigned tail_byte(uint32_t tail, int place) {
    return (tail >> byte_shift(place, sizeof tail)) & 0xff;
}

constexpr uint32_t tail_stones(unsigned stones, int place) {
    return static_cast<uint32_t>(stones) << byte_shift(place, sizeof(uint32_t));
}

// The change of the last word, by the mover: for each stone taken from the opponent's row into
// the mover's store, and for the mover's own stone banked with them in a Mancala capture.
constexpr int TAIL_STORE = 0;
constexpr int TAIL_ROW = ROW_STONES_BYTE - SEARCH_STORE_BYTE;
constexpr std::array<uint32_t, 2> TAKEN_STONE = {
    tail_stones(1, TAIL_STORE + SOUTH) - tail_stones(1, TAIL_ROW + NORTH),
    tail_stones(1, TAIL_STORE + NORTH) - tail_stones(1, TAIL_ROW + SOUTH)};
constexpr std::array<uint32_t, 2> BANKED_OWN_STONE = {
    tail_stones(1, TAIL_STORE + SOUTH) - tail_stones(1, TAIL_ROW + SOUTH),
    tail_stones(1, TAIL_STORE + NORTH) - tail_stones(1, TAIL_ROW + NORTH)};
static_assert(SOUTH == 0 && NORTH == 1, "indexed by side");

// The value for side of its own pending move, from the slot below and the step alone, as
// evaluate_slot would find it on the slot written out. No byte goes past 255
// (SEARCH_MAX_STONES), so the word's sums carry nothing from one byte into the next.
template <bool MANCALA>
[[gnu::always_inline]] inline int32_t evaluate_pending(const search_position &below,
                                                       const sow_step &step, int side) {
    constexpr int STORE = TAIL_STORE;
    constexpr int ROW = TAIL_ROW;
    uint32_t tail = load_tail(below) + step.tail;
    int pit = step.chain;
    if (!MANCALA && pit >= 0) {
        // Counts before the sowing: no byte of a slot goes past 255, so the sums are exact.
        unsigned above_from = static_cast<uint8_t>(below.counts[pit]) - step.capture_from;
        if (above_from < 2) {
            unsigned taken = 0;
            do {
                taken += above_from + 2;
                if (++pit >= step.chain_end)
                    break;
                above_from = static_cast<uint8_t>(below.counts[pit]) - step.capture_from;
            } while (above_from < 2);
            tail += taken * TAKEN_STONE[side];
        }
    } else if (MANCALA && pit >= 0 &&
               static_cast<uint8_t>(below.counts[pit]) == step.capture_from) {
        const unsigned across =
            static_cast<uint8_t>(below.counts[PIT_BYTES - 1 - pit]) + step.facing_gain;
        if (across != 0)
            tail += across * TAKEN_STONE[side] + BANKED_OWN_STONE[side];
    }
    int south_store = static_cast<int>(tail_byte(tail, STORE + SOUTH));
    int north_store = static_cast<int>(tail_byte(tail, STORE + NORTH));
    if ((tail & tail_stones(0xff, ROW + SOUTH)) == 0 ||
        (tail & tail_stones(0xff, ROW + NORTH)) == 0) {
        south_store += static_cast<int>(tail_byte(tail, ROW + SOUTH));
        north_store += static_cast<int>(tail_byte(tail, ROW + NORTH));
    }
    // Negated for North without a branch.
    static_assert(1 - 2 * SOUTH == 1 && 1 - 2 * NORTH == -1, "the sign of each side");
    return (south_store - north_store) * (1 - 2 * side);
}

template <bool MANCALA> [[gnu::always_inline]] inline int32_t evaluate_lazily(int side) {
    // The engine evaluates a pending move only for its mover, at a leaf. A slot written out is
    // valued as it is, without banking into it: nothing reads it after its evaluation, and a
    // loop that writes no slot keeps what it reads of one in registers.
    const sow_step *const step = pending_step;
    if (step != nullptr)
        return evaluate_pending<MANCALA>(position_stack[stack_top - 1], *step, side);
    return evaluate_pending<MANCALA>(position_stack[stack_top], NO_SOWING, side);
}

constexpr search_callbacks AWARI_CALLBACKS = {
    push_lazily,        pop_slot,       list_moves_lazily<false>,
    play_lazily<false>, unmake_nothing, evaluate_lazily<false>};
constexpr search_callbacks MANCALA_CALLBACKS = {
    push_lazily,       pop_slot,       list_moves_lazily<true>,
    play_lazily<true>, unmake_nothing, evaluate_lazily<true>};

// The game's search: alpha-beta on the same slots and steps, with the moves that take stones or
// give another turn searched first. A value is exact inside its window; outside it, fail-soft, a
// bound on the far side of the window edge it crossed. That is all the root needs: a move worth
// at least the best so far gets its exact value, any other a value below the best.
constexpr int32_t VALUE_CEILING = -VALUE_FLOOR;

// Ordering the moves by their value costs an evaluation each: it pays only this far from the
// leaves (measured: at every depth it costs more instructions than it saves).
constexpr int SORT_MIN_DEPTH = 5;

struct ordered_move {
    const sow_step *step;
    int row_index;
};

// By slot: the row index of the move that last cut the search off there, -1 for none.
std::array<int8_t, SEARCH_DEPTH_SLOTS> killers;

template <bool MANCALA> struct pruned_search {
    using rules = lazy_rules<MANCALA>;

    // The step of playing byte start of slot; one of many laps is built into laps.
    [[gnu::always_inline]] static const sow_step &step_of(const search_position &slot, int start,
                                                          sow_step &laps) {
        const unsigned n = static_cast<uint8_t>(slot.counts[start]);
        if (__builtin_expect(n < DIRECT_STONES, 1))
            return rules::TABLE[start][n];
        laps = lap_step_of<rules::STOPS>(rules::TABLE, start, n);
        return laps;
    }

    // Whether the move of step, played from slot, takes stones or gives another turn.
    [[gnu::always_inline]] static bool is_forcing(const search_position &slot,
                                                  const sow_step &step) {
        const int pit = step.chain;
        if (MANCALA) {
            if (step.last >= SEARCH_STORE_BYTE)
                return true;
            return pit >= 0 && static_cast<uint8_t>(slot.counts[pit]) == step.capture_from &&
                   static_cast<uint8_t>(slot.counts[PIT_BYTES - 1 - pit]) + step.facing_gain != 0;
        }
        return pit >= 0 && static_cast<unsigned>(static_cast<uint8_t>(slot.counts[pit]) -
                                                 step.capture_from) < 2;
    }

    // The value for side of its move (step, played from slot top), searched depth further plies
    // within the window (alpha, beta) of side.
    static int32_t value_of_move(int top, int side, const sow_step &step, int depth, int32_t alpha,
                                 int32_t beta) {
        if (depth == 0)
            return evaluate_pending<MANCALA>(position_stack[top], step, side);
        if (depth == 1)
            return frontier_value(top, side, step, alpha, beta);
        search_position *const slot = &position_stack[top + 1];
        write_out_step<MANCALA>(slot, step);
        const int next = MANCALA && step.last >= SEARCH_STORE_BYTE ? side : other_side(side);
        if (slot->row_stones[next] == 0)
            return evaluate_pending<MANCALA>(*slot, NO_SOWING, side);
        // An extra turn keeps the window and the sign; VALUE_FLOOR negates to the ceiling and
        // back, and a node with a move is worth more than VALUE_FLOOR.
        if (next == side)
            return best_reply(top + 1, next, depth, alpha, beta);
        return -best_reply(top + 1, next, depth, -beta, -alpha);
    }

    // value_of_move with one ply left, in a function of its own: a quarter of the nodes, which
    // need none of the registers of the nodes above.
    [[gnu::noinline]] static int32_t frontier_value(int top, int side, const sow_step &step,
                                                    int32_t alpha, int32_t beta) {
        search_position *const slot = &position_stack[top + 1];
        write_out_step<MANCALA>(slot, step);
        const int next = MANCALA && step.last >= SEARCH_STORE_BYTE ? side : other_side(side);
        if (slot->row_stones[next] == 0)
            return evaluate_pending<MANCALA>(*slot, NO_SOWING, side);
        return next == side ? best_leaf(*slot, next, beta) : -best_leaf(*slot, next, -alpha);
    }

    // The best value for side, to move in slot with a move at least, of its moves as leaves; the
    // first at beta or above ends the search.
    [[gnu::always_inline]] static int32_t best_leaf(const search_position &slot, int side,
                                                    int32_t beta) {
        const int first = SEARCH_ROW_PITS * side;
        int32_t best = VALUE_FLOOR;
        for (int start = first; start < first + SEARCH_ROW_PITS; ++start) {
            if (slot.counts[start] == 0)
                continue;
            ++search_node_count;
            sow_step laps;
            const int32_t v = evaluate_pending<MANCALA>(slot, step_of(slot, start, laps), side);
            if (v > best) {
                best = v;
                if (v >= beta)
                    break;
            }
        }
        return best;
    }

    using move_laps = std::array<sow_step, SEARCH_ROW_PITS>;
    using move_order = std::array<ordered_move, SEARCH_ROW_PITS>;

    // Far from the leaves, where nodes are few: the moves by the value they leave as they stand,
    // an extra turn counted as a stone more and the last cut-off move first among equals.
    // Returns the number of moves.
    [[gnu::always_inline]] static int order_by_value(const search_position &slot, int side, int top,
                                                     move_laps &laps, move_order &moves) {
        const int first = SEARCH_ROW_PITS * side;
        // Four points a stone, so that the bonuses below only break ties.
        constexpr int32_t STONE = 4;
        constexpr int32_t EXTRA_TURN = STONE + 1;
        constexpr int32_t KILLER = STONE - 1;
        std::array<int32_t, SEARCH_ROW_PITS> keys;
        int count = 0;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
            if (slot.counts[first + k] == 0)
                continue;
            const sow_step &step = step_of(slot, first + k, laps[k]);
            int32_t key = STONE * evaluate_pending<MANCALA>(slot, step, side);
            if (MANCALA && step.last >= SEARCH_STORE_BYTE)
                key += EXTRA_TURN;
            if (k == killers[top])
                key += KILLER;
            // Stable: equal keys keep the order listed.
            int i = count++;
            for (; i > 0 && keys[i - 1] < key; --i) {
                keys[i] = keys[i - 1];
                moves[i] = moves[i - 1];
            }
            keys[i] = key;
            moves[i] = {&step, k};
        }
        return count;
    }

    // Nearer the leaves, cheaper: the moves that take stones or give another turn first, then
    // the others, the last cut-off move first of its kind and the rest in the order listed.
    [[gnu::always_inline]] static int order_forcing_first(const search_position &slot, int side,
                                                          int top, move_laps &laps,
                                                          move_order &moves) {
        const int first = SEARCH_ROW_PITS * side;
        move_order quiet;
        int count = 0;
        int quiet_count = 0;
        const auto add = [&](int k) {
            const sow_step &step = step_of(slot, first + k, laps[k]);
            if (is_forcing(slot, step))
                moves[count++] = {&step, k};
            else
                quiet[quiet_count++] = {&step, k};
        };
        const int killer = killers[top];
        if (killer >= 0 && slot.counts[first + killer] != 0)
            add(killer);
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            if (k != killer && slot.counts[first + k] != 0)
                add(k);
        for (int i = 0; i < quiet_count; ++i)
            moves[count++] = quiet[i];
        return count;
    }

    // The best value for side, to move in slot top with a move at least, of its moves searched
    // depth - 1 further plies (1 at least), within (alpha, beta).
    [[gnu::always_inline]] static int32_t best_reply(int top, int side, int depth, int32_t alpha,
                                                     int32_t beta) {
        const search_position &slot = position_stack[top];
        int32_t best = VALUE_FLOOR;
        if (depth >= 3)
            check_quit_request(); // a few hundred nodes apart at most
        move_laps laps;
        move_order moves;
        const int count = depth >= SORT_MIN_DEPTH
                              ? order_by_value(slot, side, top, laps, moves)
                              : order_forcing_first(slot, side, top, laps, moves);
        for (int i = 0; i < count; ++i) {
            ++search_node_count;
            const sow_step &step = *moves[i].step;
            const int32_t v = depth == 2 ? frontier_value(top, side, step, alpha, beta)
                                         : value_of_move(top, side, step, depth - 1, alpha, beta);
            if (v > best) {
                best = v;
                if (v > alpha) {
                    alpha = v;
                    if (v >= beta) {
                        killers[top] = static_cast<int8_t>(moves[i].row_index);
                        break;
                    }
                }
            }
        }
        return best;
    }

    static move_handle best_move(int side, int depth, tie_break_fn break_tie) {
        killers.fill(-1);
        const int top = stack_top;
        const search_position &root = position_stack[top];
        std::array<int, SEARCH_ROW_PITS> listed;
        int count = 0;
        for (int k = 0; k < SEARCH_ROW_PITS; ++k)
            if (root.counts[search_byte(side, k)] != 0)
                listed[count++] = k;
        if (count == 0)
            return nullptr;
        const auto value_of = [&](int i, int32_t best) {
            ++search_node_count;
            sow_step laps;
            const sow_step &step = step_of(root, search_byte(side, listed[i]), laps);
            // The first move exactly; a later one exactly when it is worth at least best.
            const int32_t alpha = i == 0 ? VALUE_FLOOR : best - 1;
            return value_of_move(top, side, step, depth - 1, alpha, VALUE_CEILING);
        };
        const int chosen = choose_root_move(count, value_of, break_tie);
        return &SEARCH_MOVES<MANCALA>[side][listed[chosen]];
    }
};

} // namespace

int prepare_search() {
    for (move_list &list : move_lists)
        for (int j = 0; j < SEARCH_ROW_PITS; ++j)
            list.handles[j] = &list.records[j];
    stack_top = 0;
    int stones = 0;
    for (const int32_t pit : game_state.pits) {
        if (pit < 0 || pit > SEARCH_MAX_STONES)
            return 0;
        stones += pit;
    }
    if (stones > SEARCH_MAX_STONES)
        return 0;
    search_position &root = position_stack[0];
    root = {};
    for (int k = 0; k < SEARCH_ROW_PITS; ++k) {
        root.counts[search_byte(SOUTH, k)] = static_cast<int8_t>(game_state.pits[5 - k]);
        root.counts[search_byte(NORTH, k)] = static_cast<int8_t>(game_state.pits[11 - k]);
        root.row_stones[SOUTH] =
            static_cast<uint8_t>(root.row_stones[SOUTH] + game_state.pits[5 - k]);
        root.row_stones[NORTH] =
            static_cast<uint8_t>(root.row_stones[NORTH] + game_state.pits[11 - k]);
    }
    return 1;
}

move_handle search_board_best_move(int32_t rules, int side, int depth, tie_break_fn break_tie) {
    static_assert(SEARCH_DEPTH_SLOTS == SEARCH_MAX_DEPTH + 1, "a slot for the root and each ply");
    // Every ply pushes one slot: this is the one check that keeps the deepest inside the stack.
    const int room = SEARCH_MAX_DEPTH - stack_top;
    if (room < 1)
        return nullptr;
    depth = std::clamp(depth, 1, room);
    pending_step = nullptr;
    return rules != RULES_AWARI ? search_best_move_with<MANCALA_CALLBACKS>(side, depth, break_tie)
                                : search_best_move_with<AWARI_CALLBACKS>(side, depth, break_tie);
}

move_handle search_board_pruned_move(int32_t rules, int side, int depth, tie_break_fn break_tie) {
    // Each ply writes the slot above its own at most, as the exhaustive search pushes one.
    const int room = SEARCH_MAX_DEPTH - stack_top;
    if (room < 1)
        return nullptr;
    depth = std::clamp(depth, 1, room);
    return rules != RULES_AWARI ? pruned_search<true>::best_move(side, depth, break_tie)
                                : pruned_search<false>::best_move(side, depth, break_tie);
}

int32_t search_board_node(int32_t rules, int side, move_handle move, int depth) {
    const int room = SEARCH_MAX_DEPTH - stack_top;
    if (room < 1)
        return VALUE_FLOOR;
    depth = std::clamp(depth, 0, room - 1);
    // The move may come from move_lists or elsewhere: the engine's set plays its own record.
    const int k = *static_cast<const move_record *>(move);
    if (k < 0 || k >= SEARCH_ROW_PITS)
        return VALUE_FLOOR;
    pending_step = nullptr;
    return rules != RULES_AWARI
               ? search_node_with<MANCALA_CALLBACKS>(side, &SEARCH_MOVES<true>[side][k], depth)
               : search_node_with<AWARI_CALLBACKS>(side, &SEARCH_MOVES<false>[side][k], depth);
}

void push_position() {
    push_slot();
}

void pop_position() {
    pop_slot();
}

const move_handle *generate_moves(int side, int *count) {
    return list_moves(side, count);
}

int search_awari_move(int side, move_handle move) {
    return play_awari(side, move);
}

int search_mancala_move(int side, move_handle move) {
    return play_mancala(side, move);
}

void unmake_move(int side, move_handle move) {
    unmake_nothing(side, move);
}

int32_t evaluate(int side) {
    return evaluate_slot(side);
}
