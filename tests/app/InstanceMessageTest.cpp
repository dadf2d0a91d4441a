// The messages of a second start: their wire form, the bracket commands of the shell, and the
// first instance's answers.

#include "app/InstanceMessage.h"
#include "app/SingleInstance.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>

#include <unistd.h>

namespace {

using namespace apptest;

// Each case gives a command string, whether it should parse, and the kind and path expected; kind
// and path are compared only for strings that parse. Quotes around the path are required, an empty
// quoted path still parses, printto yields only its first argument as the path, and an unknown
// verb or an empty string is rejected.
TEST(ShellCommandTest, ParsesTheBracketSyntax)
{
    struct Case
    {
        std::string command;
        bool valid;
        ShellCommandKind kind;
        std::string path;
    } cases[] = {
        {"[open(\"/b/x.vbd\")]", true, ShellCommandKind::Open, "/b/x.vbd"},
        {"[print(\"/b/x.vbd\")]", true, ShellCommandKind::Print, "/b/x.vbd"},
        {"[printto(\"/b/x.vbd\",\"lp\",\"drv\",\"port\")]", true, ShellCommandKind::PrintTo, "/b/x.vbd"},
        {"[open(\"\")]", true, ShellCommandKind::Open, ""},
        {"[open(\"/b/x.vbd)]", false, ShellCommandKind::Open, ""}, // missing quote
        {"[open(/b/x.vbd)]", false, ShellCommandKind::Open, ""},
        {"[close(\"/b/x.vbd\")]", false, ShellCommandKind::Open, ""},
        {"", false, ShellCommandKind::Open, ""},
    };
    for (const Case& c : cases) {
        const std::optional<ShellCommand> parsed = ParseShellCommand(c.command);
        // Streaming the command names the failing case, since the loop runs all cases under one
        // test.
        ASSERT_EQ(parsed.has_value(), c.valid) << c.command;
        if (parsed) {
            EXPECT_EQ(parsed->kind, c.kind) << c.command;
            EXPECT_EQ(parsed->path, c.path) << c.command;
        }
    }
}

TEST(InstanceMessageTest, DecodesWholeMessagesOnly)
{
    // The explicit length keeps the trailing zero byte in the data; built from the literal alone,
    // the string would stop at the zero.
    const std::string bytes = EncodeInstanceMessage({12, std::string("X.VBD\0", 6)});
    InstanceMessage out;
    // A 3-byte prefix and the message short by its last byte are both Incomplete: decoding waits
    // for the whole message instead of reading part of it.
    EXPECT_EQ(DecodeInstanceMessage(bytes.substr(0, 3), out), MessageState::Incomplete);
    EXPECT_EQ(DecodeInstanceMessage(bytes.substr(0, bytes.size() - 1), out), MessageState::Incomplete);
    ASSERT_EQ(DecodeInstanceMessage(bytes, out), MessageState::Complete);
    EXPECT_EQ(out.code, 12);
    // CopyDataPath gives the text without its trailing zero byte.
    EXPECT_EQ(CopyDataPath(out.data), "X.VBD");
    // One byte past the end makes the message Invalid, not Complete, so a decode expects exactly
    // one message and nothing after it.
    EXPECT_EQ(DecodeInstanceMessage(bytes + "z", out), MessageState::Invalid);
    const std::string big = EncodeInstanceMessage({12, std::string(INSTANCE_MESSAGE_MAX + 1, 'a')});
    // Only the first 8 bytes of the oversized message are given, yet it is already Invalid: the
    // size is judged from the head, before any data arrives.
    EXPECT_EQ(DecodeInstanceMessage(big.substr(0, 8), out), MessageState::Invalid);
}

class FirstInstanceTest : public AppFixture
{
};

TEST_F(FirstInstanceTest, AnswersEveryCode)
{
    // Started without arguments, so no board is open and the final count checks that no case
    // opened one.
    Start();
    struct Case
    {
        int code;
        std::string data;
        bool withProject;
        int answer;
    } cases[] = {
        {10, "", false, 1},
        {11, "", false, 0},
        {11, "", true, 1},
        {12, std::string("X.VBD\0", 6), false, 1}, // no such board: answered, nothing opens
        {12, std::string("\0", 1), false, 1},
        {13, "", false, 0},
        {COPYDATA_COMMAND, "[open(\"X.VBD\")]", false, 1},
        {COPYDATA_COMMAND, "[open(\"X.VBD)]", false, 0},
    };
    for (const Case& c : cases) {
        // The project path is set before every case, so only cases marked withProject see one,
        // whatever ran before.
        app->SetProjectPath(c.withProject ? "/p/a.vpj" : "");
        EXPECT_EQ(app->OnCopyData({c.code, c.data}), c.answer) << c.code << " " << c.data;
        // Lets any work queued by a case run before the next case and before the final board
        // count.
        QApplication::processEvents();
    }
    EXPECT_EQ(BoardCount(), 0);
}

TEST_F(FirstInstanceTest, OpensTheBoardOfASecondStartThroughTheChannel)
{
    Start();
    const fs::path board = MakeBoard(root / "boards", "a.vbd");
    // A second CSingleInstance on the running instance's name plays the part of a later start.
    CSingleInstance second(QString::fromStdString(app->GetInstanceName()));
    EXPECT_FALSE(second.Acquire()); // the lock is the first instance's

    // The sender blocks while it waits, so the first instance's side runs between the steps.
    QLocalSocket socket;
    socket.connectToServer(second.ServerName());
    ASSERT_TRUE(socket.waitForConnected(2000));
    // The path's bytes and then a zero byte, the same shape as the data in the decode test.
    std::string data = Cp(board);
    data.push_back('\0');
    const std::string bytes = EncodeInstanceMessage({COPYDATA_OPEN, data});
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
    QByteArray reply;
    // The first instance runs in this thread, so it can read and answer only while events are
    // processed; the loop gives it up to 200 rounds of processing plus a 10 ms wait, until four
    // reply bytes are in.
    for (int i = 0; i < 200 && reply.size() < 4; ++i) {
        QApplication::processEvents();
        socket.waitForReadyRead(10);
        reply += socket.readAll();
    }
    ASSERT_EQ(reply.size(), 4);
    EXPECT_EQ(reply[0], 1);
    // The board may open only after the answer has gone, so events run up to 50 more rounds before
    // counting.
    for (int i = 0; i < 50 && BoardCount() == 0; ++i)
        QApplication::processEvents();
    EXPECT_EQ(BoardCount(), 1);
}

TEST_F(FirstInstanceTest, AnswersFalseToAnOversizedOrUnfinishedMessage)
{
    Start();
    CSingleInstance second(QString::fromStdString(app->GetInstanceName()));
    // The head of the oversized message claims 10 bytes over INSTANCE_MESSAGE_MAX, but only its
    // first 64 bytes are sent; the other message claims 100 bytes of data and stops after 20.
    const std::string oversized =
        EncodeInstanceMessage({COPYDATA_OPEN, std::string(INSTANCE_MESSAGE_MAX + 10, 'a')});
    const std::string unfinished = EncodeInstanceMessage({COPYDATA_OPEN, std::string(100, 'a')});
    for (const std::string& sent : {oversized.substr(0, 64), unfinished.substr(0, 20)}) {
        // A fresh connection for each message, so each answer belongs to the message sent on it.
        QLocalSocket socket;
        socket.connectToServer(second.ServerName());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(sent.data(), static_cast<qint64>(sent.size()));
        socket.flush();
        QByteArray reply;
        // A longer wait than in the previous test: neither message is ever completed, so the
        // answer must come without any further bytes.
        for (int i = 0; i < 500 && reply.size() < 4; ++i) {
            QApplication::processEvents();
            socket.waitForReadyRead(10);
            reply += socket.readAll();
        }
        ASSERT_EQ(reply.size(), 4);
        EXPECT_EQ(reply[0], 0);
    }
    EXPECT_EQ(BoardCount(), 0);
}

// An instance that ended without unlocking left its lock, and the system has given its process
// number to this start: the start must not take itself for a running first instance.
TEST_F(AppFixture, ALockLeftWithThisProcessNumberDoesNotStopTheStart)
{
    // The probe only supplies the server name for "VELTA Class"; the lock path is that name with
    // ".lock" appended.
    CSingleInstance probe(QString::fromStdString("VELTA Class"));
    const QString lockPath = probe.ServerName() + ".lock";
    {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // As a lock file names its holder: process number, program, host.
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The current process's own number goes into the lock, so the stale lock names this very
        // start as its holder.
        lock.write(QByteArray::number(static_cast<qint64>(::getpid())) + "\n" + program.toUtf8() + "\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // The lock file is closed at the end of the block above, before the start reads it.
    Start();
    EXPECT_NE(frame, nullptr);
}

} // namespace
