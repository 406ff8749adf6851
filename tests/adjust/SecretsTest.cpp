// A password given to the component stays with it: not in a child's environment, not on a
// command line the system shows, not in a log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "adjust/ConsoleScript.hpp"
#include "adjust/DOSOutputs.hpp"
#include "connect/Connection.hpp"
#include "connect/ServerText.hpp"

namespace tk::am {
namespace {

using connect::ServerText;

TEST(Secrets, ConnectionStringsAreShownWithoutTheirPassword) {
    EXPECT_EQ(ServerText::withoutPassword("host=/tmp/pg dbname=amasset password=s3cret user=zt"),
              "user=zt dbname=amasset host=/tmp/pg");
    EXPECT_EQ(ServerText::withoutPassword("host=db.example port=5433 password='a b\\'c'"),
              "host=db.example port=5433");
    const std::string uri =
        ServerText::withoutPassword("postgresql://zt:s3cret@db.example/amasset");
    EXPECT_EQ(uri.find("s3cret"), std::string::npos) << uri;
    EXPECT_NE(uri.find("db.example"), std::string::npos) << uri;
    EXPECT_EQ(ServerText::passwordOf("host=x password='a b\\'c'"), "a b'c");
    EXPECT_EQ(ServerText::passwordOf("postgresql://zt:s3cret@db.example/amasset"), "s3cret");
    EXPECT_EQ(ServerText::withoutPassword("not a 'connection password=x"), "");
}

// The console tool is started with the server but not its password, and
// neither it nor any other child sees the passwords of this process.
TEST(Secrets, AChildGetsNeitherThePasswordNorThePasswordVariables) {
    connect::Connection login;
    login.UserName = "zt2024";
    login.ServerName = "host=/tmp/pg dbname=amasset password=s3cret";
    const std::string command = ConsoleScript::commandLine(login, "/tmp/x.sql");
    EXPECT_EQ(command.find("s3cret"), std::string::npos) << command;
    EXPECT_NE(command.find("host=/tmp/pg"), std::string::npos) << command;

    setenv("PGPASSWORD", "s3cret-pg", 1);
    setenv("AMASSET_PASSWORD", "s3cret-am", 1);
    DOSOutputs dos;
    const std::string environment = dos.ExecuteCommand("env");
    unsetenv("PGPASSWORD");
    unsetenv("AMASSET_PASSWORD");
    EXPECT_NE(environment.find("PATH="), std::string::npos);
    EXPECT_EQ(environment.find("s3cret"), std::string::npos) << environment;
}

}  // namespace
}  // namespace tk::am
