// SPDX-FileCopyrightText: the Mancala maintainers
// SPDX-License-Identifier: MIT

/* A TCG plugin for qemu's user-mode emulators that counts the guest instructions a program runs.
 * Written against qemu's documented plugin API, version 1; Debian ships neither a plugin nor the
 * plugin header, so the few types and functions used are declared here by hand.
 *
 *   qemu-mipsel -plugin ./insn_count.so,out=FILE[,mark=HEX...] program args...
 *
 * writes the count as one decimal line to FILE when the program ends (to standard error without
 * out=). Each translated block adds its length to one counter as it runs, inline, so the count
 * costs no call per block. Each mark=HEX names the entry address of a function; every time it is
 * entered, a line "TAG COUNT" goes out first, TAG being the mark's place among the marks (0, 1,
 * ...) and COUNT the instructions run until then, so that the stretches between the marks can be
 * told apart. */

#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;

typedef struct {
    const char *target_name;
    struct {
        int min;
        int cur;
    } version;
    /* further fields follow in qemu; this plugin reads none of them */
} qemu_info_t;

struct qemu_plugin_tb;

enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };

typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void *userdata);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void *userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb *tb, enum qemu_plugin_op op,
                                              void *ptr, uint64_t imm);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb *tb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb *tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void *userdata);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void *userdata);

#define QEMU_PLUGIN_EXPORT __attribute__((visibility("default")))

QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;

static uint64_t guest_instructions;
static char out_path[4096];

#define MARKS_MAX 8
static uint64_t marks[MARKS_MAX];
static size_t mark_count;
/* Kept in memory and written out at the end, so that no file is written while the program runs. */
static char *mark_log;
static size_t mark_log_used, mark_log_size;

static void note_mark(unsigned int vcpu_index, void *userdata) {
    (void)vcpu_index;
    char line[48];
    const int length = snprintf(line, sizeof line, "%u %" PRIu64 "\n",
                                (unsigned)(uintptr_t)userdata, guest_instructions);
    if (length <= 0)
        return;
    if (mark_log_used + (size_t)length > mark_log_size) {
        const size_t size = mark_log_size ? 2 * mark_log_size : 1 << 16;
        char *grown = realloc(mark_log, size);
        if (grown == NULL)
            return;
        mark_log = grown;
        mark_log_size = size;
    }
    memcpy(mark_log + mark_log_used, line, (size_t)length);
    mark_log_used += (size_t)length;
}

static void count_block(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
    (void)id;
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &guest_instructions,
                                             qemu_plugin_tb_n_insns(tb));
    const uint64_t start = qemu_plugin_tb_vaddr(tb);
    for (size_t i = 0; i < mark_count; ++i)
        if (marks[i] == start)
            qemu_plugin_register_vcpu_tb_exec_cb(tb, note_mark, QEMU_PLUGIN_CB_NO_REGS,
                                                 (void *)(uintptr_t)i);
}

static void report_count(qemu_plugin_id_t id, void *userdata) {
    (void)id;
    (void)userdata;
    FILE *out = out_path[0] != '\0' ? fopen(out_path, "w") : stderr;
    if (out == NULL) {
        fprintf(stderr, "insn_count: cannot write %s\n", out_path);
        return;
    }
    if (mark_log_used > 0)
        fwrite(mark_log, 1, mark_log_used, out);
    fprintf(out, "%" PRIu64 "\n", guest_instructions);
    if (out != stderr)
        fclose(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc,
                                           char **argv) {
    (void)info;
    for (int i = 0; i < argc; ++i) {
        if (strncmp(argv[i], "out=", 4) == 0 && strlen(argv[i] + 4) < sizeof out_path) {
            strcpy(out_path, argv[i] + 4);
        } else if (strncmp(argv[i], "mark=", 5) == 0 && mark_count < MARKS_MAX) {
            marks[mark_count++] = strtoull(argv[i] + 5, NULL, 16);
        } else {
            fprintf(stderr, "insn_count: unknown argument %s\n", argv[i]);
            return -1;
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, count_block);
    qemu_plugin_register_atexit_cb(id, report_count, NULL);
    return 0;
}
