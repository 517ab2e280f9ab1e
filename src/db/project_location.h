#pragma once
// Where a project lives: a SQLite file given by its path, or a database on a
// PostgreSQL server given by a URL, in either of the forms
//   postgresql://user:password@host:port/dbname?option=value
//   postgresql:///dbname?host=/path/to/socket/folder
// ("postgres://" is accepted too). Every command that takes a project takes
// either; only the database layer looks inside.
//
// Passwords are never shown: messages, titles and the recent-file list use
// shown() or withoutPassword(). A URL without a password leaves it to the
// standard client sources (PGPASSWORD, ~/.pgpass) when the server asks.
#include <string>
#include <utility>
#include <vector>

namespace sb {

class project_location {
public:
    enum class kind { sqlite_file, postgresql };

    // False with `problem` set (one sentence naming what is wrong) when the text
    // looks like a URL but is not one we can use. Any other text is a file path.
    static bool parse(const std::string& text, project_location& location, std::string& problem);

    bool onServer() const { return kind_ == kind::postgresql; }

    // The text as given, password included: only for connecting again.
    const std::string& text() const { return text_; }
    // For messages and titles: the password replaced by "****".
    std::string shown() const;
    // For the recent-file list and anything else that is kept: no password at all.
    std::string withoutPassword() const;
    // The same for a text that is not a usable location (for its error message).
    static std::string shown(const std::string& text);

    // SQLite: the file path.
    const std::string& path() const { return path_; }

    // PostgreSQL: each empty when the URL leaves it to the client's defaults.
    const std::string& host() const { return host_; }  // a name, an address or a socket folder
    int port() const { return port_; }                 // 0: the default
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    const std::string& databaseName() const { return database_; }
    // Further connection settings from the query ("sslmode=require", ...).
    const std::vector<std::pair<std::string, std::string>>& options() const { return options_; }

    // The same server and login with another database (the server's maintenance
    // database, where new databases are made).
    project_location onDatabase(const std::string& name) const;

private:
    static std::string rebuild(const std::string& text, const char* passwordText);

    kind kind_ = kind::sqlite_file;
    std::string text_;
    std::string path_;
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string user_;
    std::string password_;
    std::string database_;
    std::vector<std::pair<std::string, std::string>> options_;
};

// True when the text starts with a URL scheme ("name://"), whatever the scheme.
bool looksLikeUrl(const std::string& text);

}  // namespace sb
