// The console: the one reader of keyboard answers, messages on standard
// error, and the one way a program ends early.
#ifndef COMMON_CONSOLE_H
#define COMMON_CONSOLE_H

// Reads one answer from standard input into buf (LINELEN bytes), after
// flushing standard output.  At most 511 characters are kept; the rest of
// a longer line is dropped, so every answer is one typed line.  The line
// end stays in buf, as fgets leaves it.  At end of input the handler set
// with set_eof_handler runs (albums ends there); if it returns, or none is
// set, buf is empty and the result is false.
bool get_answer(char *buf);

// What a program does when standard input ends during a dialogue.
void set_eof_handler(void (*handler)());

// "Press ENTER to continue: " and one answer, whose content is ignored.
void pause_console();

// printf to standard error, flushing standard output first so that a
// transcript of both streams reads in order.
void eprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Reports the last system error on standard error as "prefix: text".
void sys_error(const char *prefix);

// The fatal ends.  fatal prints its message on standard error and ends
// the program with status; fatal_sys adds the system's error text under
// Prog, as "Prog: text".  Both run the exit handler first (albums closes
// its catalogue there).
[[noreturn]] void fatal(int status, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));
[[noreturn]] void fatal_sys(int status, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));

// Ends the program with status after running the exit handler, without a
// message of its own; the end of input and a confirmed exit go this way.
[[noreturn]] void fatal_exit(int status);

// What every fatal end runs first, given the exit status: albums closes its
// catalogue there.  A handler that does not return (a test harness jumping
// back) takes the place of the exit itself.
void set_exit_handler(void (*handler)(int status));

#endif
