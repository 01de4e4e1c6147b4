/* A small X session manager for the end-to-end tests. It starts one program
 * as a client of the session (SESSION_MANAGER set), asks it to save its state
 * once after it registers, as the protocol does for a new client, and then:
 * on SIGUSR1 ends the session as a log-off does: "save yourself" (global,
 * shutdown, interaction allowed), then, once the client has answered, "die"
 * after a grace of a few seconds, so that a test can look at the files in
 * between; on SIGUSR2 takes a checkpoint of a session that goes on: "save
 * yourself" (global, no shutdown).
 * It listens on a local socket only, and exits with the program's status.
 * Usage: session_manager PROGRAM [ARGUMENTS...] */
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>

#define DIE_GRACE_SECONDS 5

static volatile sig_atomic_t asked = 0;
static void onRequest(int signal) { asked = signal; }

enum { Starting, Registered, Ready, LoggingOff, Checkpointing, Dying };
static int phase = Starting;
static SmsConn client = NULL;
static IceConn clientIce = NULL;
static time_t savedAt = 0;

static void say(const char *what) { fprintf(stderr, "session: %s\n", what); }

static Status registerClient(SmsConn conn, SmPointer data, char *previousId)
{
    (void)data;
    free(previousId);
    // The library keeps a copy of the id it is given.
    char *id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id ? id : const_cast<char *>("1lantrove-tests"));
    free(id);
    say("client registered");
    phase = Registered;
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

static void interactRequest(SmsConn conn, SmPointer data, int dialogType)
{
    (void)data; (void)dialogType;
    say("interaction asked");
    SmsInteract(conn);
}

static void interactDone(SmsConn conn, SmPointer data, Bool cancel)
{
    (void)conn; (void)data; (void)cancel;
}

static void saveYourselfRequest(SmsConn conn, SmPointer data, int saveType, Bool shutdown,
                                int interactStyle, Bool fast, Bool global)
{
    (void)conn; (void)data; (void)saveType; (void)shutdown; (void)interactStyle; (void)fast; (void)global;
}

static void saveYourselfPhase2Request(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsSaveYourselfPhase2(conn);
}

static void saveYourselfDone(SmsConn conn, SmPointer data, Bool success)
{
    (void)conn; (void)data;
    say(success ? "client saved" : "client could not save");
    if (phase == Registered || phase == Checkpointing) {
        phase = Ready;
    } else if (phase == LoggingOff) {
        phase = Dying;
        savedAt = time(NULL);
    }
}

static void closeConnection(SmsConn conn, SmPointer data, int count, char **reasons)
{
    (void)data;
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    client = NULL;
    clientIce = NULL;
    say("client left");
}

static void setProperties(SmsConn conn, SmPointer data, int count, SmProp **properties)
{
    (void)conn; (void)data;
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    free(properties);
}

static void deleteProperties(SmsConn conn, SmPointer data, int count, char **names)
{
    (void)conn; (void)data;
    for (int i = 0; i < count; ++i)
        free(names[i]);
    free(names);
}

static void getProperties(SmsConn conn, SmPointer data)
{
    (void)data;
    SmsReturnProperties(conn, 0, NULL);
}

static Status newClient(SmsConn conn, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks,
                        char **failureReason)
{
    (void)data; (void)failureReason;
    memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    client = conn;
    clientIce = SmsGetIceConnection(conn);
    return 1;
}

/* Only clients on this machine's local socket come in. */
static Bool localOnly(char *hostname) { return hostname && strncmp(hostname, "local/", 6) == 0; }

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    char error[256];
    if (!SmsInitialize(const_cast<char *>("lantrove-tests"), const_cast<char *>("1.0"), newClient, NULL, localOnly, sizeof error, error)) {
        fprintf(stderr, "session: %s\n", error);
        return 2;
    }
    int count = 0;
    IceListenObj *all = NULL;
    if (!IceListenForConnections(&count, &all, sizeof error, error)) {
        fprintf(stderr, "session: %s\n", error);
        return 2;
    }
    /* The network listeners are closed at once: the local one is enough. */
    IceListenObj local = NULL;
    for (int i = 0; i < count; ++i) {
        char *name = IceGetListenConnectionString(all[i]);
        if (!local && strncmp(name, "local/", 6) == 0) {
            local = all[i];
        } else {
            auto *one = static_cast<IceListenObj *>(malloc(sizeof(IceListenObj)));
            one[0] = all[i];
            IceFreeListenObjs(1, one);
        }
        free(name);
    }
    free(all); // the list only: each listener is closed above or kept
    if (!local) {
        say("no local socket");
        return 2;
    }
    IceSetHostBasedAuthProc(local, localOnly);
    char *address = IceGetListenConnectionString(local);
    setenv("SESSION_MANAGER", address, 1);
    fprintf(stderr, "session: listening on %s\n", address);
    free(address);

    signal(SIGUSR1, onRequest);
    signal(SIGUSR2, onRequest);
    const pid_t program = fork();
    if (program == 0) {
        signal(SIGUSR1, SIG_DFL);
        signal(SIGUSR2, SIG_DFL);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    IceConn open[8];
    int openCount = 0;
    for (;;) {
        int status;
        if (waitpid(program, &status, WNOHANG) == program) {
            say("program ended");
            auto *last = static_cast<IceListenObj *>(malloc(sizeof(IceListenObj)));
            last[0] = local;
            IceFreeListenObjs(1, last);
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        }
        if (asked && phase == Ready && client) {
            const Bool shutdown = asked == SIGUSR1;
            asked = 0;
            phase = shutdown ? LoggingOff : Checkpointing;
            say(shutdown ? "save yourself sent (log-off)" : "save yourself sent (checkpoint)");
            SmsSaveYourself(client, SmSaveBoth, shutdown, SmInteractStyleAny, False);
        }
        if (phase == Dying && client && savedAt && time(NULL) - savedAt >= DIE_GRACE_SECONDS) {
            savedAt = 0;
            say("die sent");
            SmsDie(client);
        }
        pollfd fds[9] = {{IceGetListenConnectionNumber(local), POLLIN, 0}};
        for (int i = 0; i < openCount; ++i)
            fds[i + 1] = {IceConnectionNumber(open[i]), POLLIN, 0};
        if (poll(fds, openCount + 1, 100) <= 0)
            continue;
        if ((fds[0].revents & POLLIN) && openCount < 8) {
            IceAcceptStatus accepted;
            IceConn conn = IceAcceptConnection(local, &accepted);
            if (conn && accepted == IceAcceptSuccess) {
                say("connection accepted");
                open[openCount++] = conn;
            }
        }
        for (int i = openCount - 1; i >= 0; --i) {
            if (!(fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            IceConn conn = open[i];
            const IceProcessMessagesStatus processed = IceProcessMessages(conn, NULL, NULL);
            if (processed == IceProcessMessagesSuccess)
                continue;
            if (processed == IceProcessMessagesIOError) {
                if (conn == clientIce && client) {
                    SmsCleanUp(client);
                    client = NULL;
                    clientIce = NULL;
                }
                IceSetShutdownNegotiation(conn, False);
                IceCloseConnection(conn);
            }
            open[i] = open[--openCount];
        }
    }
}
