// SPDX-License-Identifier: MIT
// A session manager of the smallest kind (XSMP, through libSM): starts the program as a client of its session,
// then logs it off as a desktop does, and checks that the program took the log-off: it saved without a
// question, asked not to be restarted at the next login, and ended with status 0 once told to quit.
// Usage: session-manager PROGRAM. Run it with a display (with-x-server).
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// What the libSM callbacks learn of the program, read by main once the program has ended. The
// callbacks run inside IceProcessMessages on the one thread, so nothing here is locked.
struct TClient {
    bool Registered = false;
    bool LogOffSent = false;
    bool LogOffDone = false;
    bool LogOffSaved = false; // SaveYourselfDone's success, for the log-off
    int RestartHint = -1;     // as last set by the client
    bool Interacted = false;  // asked to interact with the user: a log-off must not wait for a question
};
TClient Client;

// Serves both SmsInitialize and the listeners. The host name it is given is ignored, so a client
// without a cookie gets in.
Bool AcceptLocalClients(char*)
{
    return True;
}

// Returns without closing anything: the connection must stay valid until main's loop gets
// IceProcessMessagesIOError for it and closes it there.
void IgnoreIoError(IceConn) {}

// The previous ID is ours to free and is not looked at: a client that brings one is registered
// under a fresh ID like a new one. Returning 1 accepts the registration.
Status RegisterClient(SmsConn connection, SmPointer, char* previousId)
{
    std::free(previousId);
    char* id = SmsGenerateClientID(connection);
    // Used if libSM can make no ID; a string rather than a literal because the reply takes a
    // non-const char*.
    std::string fallback = "1henchou-test";
    SmsRegisterClientReply(connection, id ? id : fallback.data());
    std::free(id);
    Client.Registered = true;
    // A new client's first save, as the protocol asks of a manager.
    SmsSaveYourself(connection, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

// Called twice in a full run, with LogOffSent telling the calls apart. The first answers the save
// requested at registration and sets off the log-off; the second answers the log-off, records its
// success and tells the program to quit.
void SaveYourselfDone(SmsConn connection, SmPointer, Bool success)
{
    if (!Client.LogOffSent) {
        // The log-off: save everything, shut down, the user may be asked.
        Client.LogOffSent = true;
        // Forgets a hint given before the log-off, so only one set in answer to it counts.
        Client.RestartHint = -1;
        // Interaction is allowed here, unlike in the first save, so that a program wanting to ask
        // can do so and be caught by Interacted.
        SmsSaveYourself(connection, SmSaveBoth, True, SmInteractStyleAny, False);
        return;
    }
    Client.LogOffDone = true;
    Client.LogOffSaved = success;
    SmsDie(connection);
}

// The array and each property in it belong to the callback, which frees them all. A later hint
// replaces an earlier one.
void SetProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i) {
        const SmProp* p = properties[i];
        // The hint is a single byte, so one value of at least one byte is required before it is
        // read.
        if (std::strcmp(p->name, SmRestartStyleHint) == 0 && p->num_vals == 1 && p->vals[0].length >= 1)
            Client.RestartHint = static_cast<const unsigned char*>(p->vals[0].value)[0];
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

// Grants the request at once; a client left waiting for its turn would only run into the deadline.
void InteractRequest(SmsConn connection, SmPointer, int)
{
    Client.Interacted = true;
    SmsInteract(connection);
}
void InteractDone(SmsConn, SmPointer, Bool) {}
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Phase 2 waits for the other clients of a session to finish saving; with one program there is
// nobody to wait for.
void SaveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}
// Ends only the session protocol. The ICE connection under it stays in main's list until
// IceProcessMessages reports its end.
void CloseConnection(SmsConn connection, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
}
void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}
// Properties are not kept, so the answer is an empty list, which still completes the client's
// request.
void GetProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

// libSM takes over only the callbacks whose bit is in the mask, so one added here needs its bit
// there too. Zeroing leaves the manager data null, which is why the callbacks ignore their
// SmPointer.
Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    return 1;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "session-manager: %s\n", what);
    return 1;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
        return Fail("usage: session-manager PROGRAM");
    char error[256] = "";
    IceSetIOErrorHandler(IgnoreIoError);
    if (!SmsInitialize("henchou-test", "1.0", NewClient, nullptr, AcceptLocalClients, sizeof error, error))
        return Fail(error);
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error))
        return Fail(error);
    for (int i = 0; i < listenCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], AcceptLocalClients);
    // One string naming every listener, which the child gets as SESSION_MANAGER. Listening starts
    // before the fork, so the program can connect as soon as it runs.
    char* address = IceComposeNetworkIdList(listenCount, listeners);

    const pid_t program = fork();
    if (program == 0) {
        setenv("SESSION_MANAGER", address, 1);
        setenv("ICEAUTHORITY", "/nonexistent/.ICEauthority", 1); // no stale cookies: the manager takes any local client
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves the stdio buffers copied from the parent
        // unflushed; the parent then reports a program that never joined.
        _exit(127);
    }

    std::vector<IceConn> connections;
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        // Rebuilt on each turn, as connections come and go.
        std::vector<pollfd> fds;
        for (int i = 0; i < listenCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn c : connections)
            fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        // The short timeout lets waitpid below notice an exit that brings no traffic.
        poll(fds.data(), fds.size(), 10);
        for (int i = 0; i < listenCount; ++i)
            if (fds[i].revents & POLLIN) {
                IceAcceptStatus accepted;
                if (IceConn c = IceAcceptConnection(listeners[i], &accepted))
                    connections.push_back(c);
            }
        for (std::size_t i = 0; i < connections.size();) {
            if (fds[listenCount + i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const IceProcessMessagesStatus result = IceProcessMessages(connections[i], nullptr, nullptr);
                if (result == IceProcessMessagesIOError || result == IceProcessMessagesConnectionClosed) {
                    // After ConnectionClosed the library has already disposed of the connection;
                    // only an I/O error leaves it for us to close.
                    if (result == IceProcessMessagesIOError)
                        IceCloseConnection(connections[i]);
                    connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                    fds.erase(fds.begin() + listenCount + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
            }
            ++i;
        }
        // waitpid gives 0 while the program runs, so status is meaningful only once ended is true.
        ended = waitpid(program, &status, WNOHANG) == program;
    }
    if (!ended) {
        // SIGKILL cannot be ignored, so the blocking wait that reaps the child returns.
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
        return Fail("the program did not end within 20 seconds of being started and logged off");
    }
    IceFreeListenObjs(listenCount, listeners);
    std::free(address);

    // Printed before the checks, so a failed run shows all its values too. A good run gives
    // "registered 1, log-off saved 1, restart hint 3, asked the user 0, exit status 0".
    std::printf("registered %d, log-off saved %d, restart hint %d, asked the user %d, exit %s %d\n",
                Client.Registered, Client.LogOffSaved, Client.RestartHint, Client.Interacted,
                WIFEXITED(status) ? "status" : "by signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    // The checks follow the order of the session, so the message names the earliest stage that
    // went wrong.
    if (!Client.Registered)
        return Fail("the program never joined the session");
    if (!Client.LogOffDone || !Client.LogOffSaved)
        return Fail("the program did not take the log-off");
    if (Client.RestartHint != SmRestartNever)
        return Fail("the program did not ask not to be restarted");
    if (Client.Interacted)
        return Fail("the program asked to interact with the user during the log-off");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Fail("the program did not end with status 0");
    return 0;
}
