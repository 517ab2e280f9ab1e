// Status texts shown to users, and the project SQL as the embedded store receives it.
#include <gtest/gtest.h>

#include "db/db_status.h"
#include "db/project_location.h"
#include "db/sql_dialect.h"

using namespace sb;

namespace {
std::string textOf(status_code code, std::vector<std::string> descriptions = {}) {
    std::string errors = "before\n";
    appendStatusText(db_status{code, std::move(descriptions)}, errors);
    return errors;
}
}  // namespace

TEST(StatusText, MessagesByCode) {
    EXPECT_EQ(textOf(0x80040E21, {"one", "two"}),
              "before\nAn error occurred while setting data for one or more columns and data was not "
              "successfully set for any columns.\n"
              "To determine the columns for which values were invalid, the consumer checks the status values.\n"
              "For a list of status values that can be returned by this method, see \"Status Values Used When "
              "Setting Data\" in \"Status\" in Chapter 6.\n"
              "one\ntwo\n");
    EXPECT_EQ(textOf(0x00000ABC), "before\nOther error: ABC\n");
    EXPECT_EQ(textOf(0x80004005), "before\nUnspecified error: 80004005\n");
    EXPECT_EQ(textOf(0x800401F3), "before\nERROR 800401F3 Invalid class string (driver for x64?)\n");
}

TEST(SqliteDialect, ProjectSqlBecomesStoreSql) {
    auto d = sql_dialect::sqlite();
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM `Control Records` WHERE ID > 5 ORDER BY ID ASC",
         "SELECT * FROM `Control Records` WHERE ID > 5 ORDER BY ID ASC"},
        {"SELECT * FROM `Output Annual` WHERE [ID] = 7 ORDER BY [Year]",
         "SELECT * FROM `Output Annual` WHERE `ID` = 7 ORDER BY `Year`"},
        {"DELETE * FROM `Events` WHERE ID = 3 AND [Block Number] = 2",
         "DELETE FROM `Events` WHERE ID = 3 AND `Block Number` = 2"},
        {"delete  *  from `Crops`", "DELETE FROM `Crops`"},
        {"DELETE FROM `Weather Stations` WHERE ID = 1", "DELETE FROM `Weather Stations` WHERE ID = 1"},
        // Literals pass untouched; the project's double-quoted strings become literals.
        {"SELECT * FROM `Soils` WHERE [Name] = 'a [b] `c`' OR [Name] = \"it's\"",
         "SELECT * FROM `Soils` WHERE `Name` = 'a [b] `c`' OR `Name` = 'it''s'"},
        {"SELECT * FROM `T` WHERE [x] = 'o''k'", "SELECT * FROM `T` WHERE `x` = 'o''k'"},
        {"Create Table [Demo]([ID] INTEGER, [Description] TEXT(80), [DAMR(1,2)] SINGLE, [f] BIT, [b] BYTE, [s] "
         "SMALLINT)",
         "CREATE TABLE `Demo`(`ID` INTEGER, `Description` TEXT, `DAMR(1,2)` REAL, `f` INTEGER, `b` INTEGER, `s` "
         "INTEGER) STRICT"},
        // An unknown type is passed on, so the store refuses the statement.
        {"Create Table [T]([a] ERROR, Unknown field type)", "CREATE TABLE `T`(`a` ERROR, Unknown field type) STRICT"},
        {"Create Index [Primary] on [Soils]([Soil ID]) with primary",
         "CREATE UNIQUE INDEX `Soils.Primary` ON `Soils`(`Soil ID`)"},
        {"Create Index [ByID] on [Events]([ID], [Block Number], [Order]) with primary",
         "CREATE UNIQUE INDEX `Events.ByID` ON `Events`(`ID`, `Block Number`, `Order`)"},
        {"Create Index [Other] on [Soils]([Name])", "CREATE INDEX `Soils.Other` ON `Soils`(`Name`)"},
        {"Alter Table [Run History] Add Column [First Error] TEXT(1000)",
         "ALTER TABLE `Run History` ADD COLUMN `First Error` TEXT"},
    };
    for (auto [project, store] : cases) EXPECT_EQ(d->translate(project), store) << project;
    EXPECT_EQ(d->insertText("Weather Stations", {"ID", "Description"}),
              "INSERT INTO `Weather Stations` (`ID`, `Description`) VALUES (?, ?)");
    EXPECT_EQ(d->quoteIdentifier("a`b"), "`a``b`");
    const std::tuple<const char*, const char*, status_code> failures[] = {
        {"19", "UNIQUE constraint failed: Crops.Name", kStatusIntegrityViolation},
        {"1", "no such table: Crops", kStatusNoTable},
        {"1", "no such column: Yaer", kStatusNoColumn},
        {"1", "table Crops has no column named x", kStatusNoColumn},
        {"1", "near \"WHER\": syntax error", kStatusCommandError},
        {"8", "attempt to write a readonly database", kStatusReadOnly},
        {"5", "database is locked", kStatusBusy},
        {"26", "file is not a database", kStatusNotADatabase},
        {"13", "database or disk is full", kStatusStoreError}};
    for (auto [code, text, status] : failures) EXPECT_EQ(d->classifyError(code, text), status) << text;
}

TEST(PostgresqlDialect, ProjectSqlBecomesServerSql) {
    auto d = sql_dialect::postgresql();
    const struct {
        const char* project;
        const char* server;
    } cases[] = {
        // Names take the catalogue's spelling, bracketed or bare; keywords, functions,
        // literals and unknown words stay; every SELECT ends in table order.
        {"SELECT * FROM `Control Records` WHERE ID > 5 ORDER BY ID ASC",
         "SELECT * FROM \"Control Records\" WHERE \"ID\" > 5 ORDER BY \"ID\" ASC, \"rowid\""},
        {"SELECT * FROM `Soils` WHERE [soil id] = 3 AND lower(name) LIKE 'a%' AND x = \"it's\"",
         "SELECT * FROM \"Soils\" WHERE \"Soil ID\" = 3 AND lower(\"Name\") LIKE 'a%' AND x = 'it''s' ORDER BY "
         "\"rowid\""},
        {"SELECT * FROM `Output Daily` WHERE [ID] = 7 ORDER BY [Year]",
         "SELECT * FROM \"Output Daily\" WHERE \"ID\" = 7 ORDER BY \"Year\", \"rowid\""},
        {"SELECT * FROM `Events` WHERE ID IN (SELECT ID FROM `Control Records` ORDER BY ID) LIMIT 3",
         "SELECT * FROM \"Events\" WHERE \"ID\" IN (SELECT \"ID\" FROM \"Control Records\" ORDER BY \"ID\") ORDER BY "
         "\"rowid\" LIMIT 3"},
        // The same words name different spellings in different tables.
        {"SELECT * FROM `Soil Layers` WHERE [Fraction of Sand] > 0.5",
         "SELECT * FROM \"Soil Layers\" WHERE \"Fraction Of Sand\" > 0.5 ORDER BY \"rowid\""},
        {"SELECT * FROM `Soils` WHERE [Fraction Of Sand] > 0.5",
         "SELECT * FROM \"Soils\" WHERE \"Fraction of Sand\" > 0.5 ORDER BY \"rowid\""},
        {"DELETE * FROM `Events` WHERE ID = 3 AND [Block Number] = 2",
         "DELETE FROM \"Events\" WHERE \"ID\" = 3 AND \"Block Number\" = 2"},
        {"DROP TABLE IF EXISTS [Fire]", "DROP TABLE IF EXISTS \"Fire\""},
        {"Create Table [Demo]([ID] INTEGER, [Description] TEXT(80), [DAMR(1,2)] SINGLE, [f] BIT, [b] BYTE, [s] "
         "SMALLINT, [a] ERROR, Unknown field type)",
         "CREATE TABLE \"Demo\"(\"rowid\" BIGINT GENERATED ALWAYS AS IDENTITY, \"ID\" INTEGER, \"Description\" "
         "VARCHAR(80), \"DAMR(1,2)\" REAL, \"f\" SMALLINT CHECK (\"f\" IN (0, 1)), \"b\" SMALLINT CHECK (\"b\" "
         "BETWEEN 0 AND 255), \"s\" SMALLINT, \"a\" ERROR, Unknown field type)"},
        {"Create Index [ByID] on [Events]([id], [Block Number], [order]) with primary",
         "CREATE UNIQUE INDEX \"Events.ByID\" ON \"Events\"(\"ID\", \"Block Number\", \"Order\")"},
        {"Alter Table [Run History] Add Column [f] BIT",
         "ALTER TABLE \"Run History\" ADD COLUMN \"f\" SMALLINT CHECK (\"f\" IN (0, 1))"},
    };
    for (const auto& c : cases) EXPECT_EQ(d->translate(c.project), c.server) << c.project;
    EXPECT_EQ(d->insertText("Weather Stations", {"ID", "Description"}),
              "INSERT INTO \"Weather Stations\" (\"ID\", \"Description\") VALUES (?, ?) ON CONFLICT DO NOTHING");
    EXPECT_EQ(d->quoteIdentifier("a\"b"), "\"a\"\"b\"");
}

TEST(PostgresqlDialect, ServerFailuresByKind) {
    auto d = sql_dialect::postgresql();
    const struct {
        const char* code;
        const char* text;
        status_code status;
    } cases[] = {
        {"42P01", "ERROR:  relation \"Fire\" does not exist", kStatusNoTable},
        {"", "ERROR:  column \"Nmae\" does not exist\n(42703)", kStatusNoColumn},
        {"23505", "duplicate key", kStatusIntegrityViolation},
        {"22003", "smallint out of range", kStatusValueOutOfRange},
        {"22P02", "invalid input syntax", kStatusCantConvert},
        {"42501", "permission denied for table Crops", kStatusReadOnly},
        {"25006", "cannot execute DELETE in a read-only transaction", kStatusReadOnly},
        {"55P03", "canceling statement due to lock timeout", kStatusBusy},
        {"42601", "syntax error", kStatusCommandError},
        {"57P01", "terminating connection due to administrator command", kStatusServerUnreachable},
        {"53100", "could not extend file: No space left on device", kStatusStoreError},
        // Failures before any statement: told by their text.
        {"", "connection to server on socket \"/x/.s.PGSQL.5432\" failed: FATAL:  password authentication failed",
         kStatusAuthenticationFailed},
        {"", "connection to server ... failed: fe_sendauth: no password supplied", kStatusAuthenticationFailed},
        {"", "connection to server ... failed: FATAL:  database \"x\" does not exist", kStatusNotADatabase},
        {"", "connection to server at \"db\", port 1 failed: Connection refused", kStatusServerUnreachable},
    };
    for (const auto& c : cases) EXPECT_EQ(d->classifyError(c.code, c.text), c.status) << c.text;
    EXPECT_EQ(d->errorDescription("ERROR:  column \"Nmae\" does not exist\nLINE 1: SELECT * FROM x WHERE \"Nmae\"\n"
                                  "                              ^\nHINT:  Perhaps you meant \"Name\".\n(42703)"),
              "column \"Nmae\" does not exist. Perhaps you meant \"Name\".");
    EXPECT_EQ(d->errorDescription("connection to server on socket \"/s/.s.PGSQL.5432\" failed: FATAL:  database "
                                  "\"x\" does not exist\n"),
              "connection to server on socket \"/s/.s.PGSQL.5432\" failed: database \"x\" does not exist");
    const std::string lost =
        "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n\tbefore "
        "or while processing the request.\n";
    EXPECT_EQ(d->errorDescription(lost + lost),
              "server closed the connection unexpectedly. This probably means the server terminated abnormally before "
              "or while processing the request.");
}

TEST(ProjectLocation, FilesAndServerUrls) {
    const struct {
        const char* text;
        bool onServer;
        const char* host;
        int port;
        const char* user;
        const char* password;
        const char* database;
        const char* shown;
        const char* kept;  // what the recent-file list keeps
    } cases[] = {
        {"/data/p.sbproj", false, "", 0, "", "", "", "/data/p.sbproj", "/data/p.sbproj"},
        {"relative/dir:x/p.db", false, "", 0, "", "", "", "relative/dir:x/p.db", "relative/dir:x/p.db"},
        {"postgresql://ann:s3cret@db.example.org:5433/soils", true, "db.example.org", 5433, "ann", "s3cret", "soils",
         "postgresql://ann:****@db.example.org:5433/soils", "postgresql://ann@db.example.org:5433/soils"},
        {"postgres://ann@[::1]/my%20soils?sslmode=require", true, "::1", 0, "ann", "", "my soils",
         "postgres://ann@[::1]/my%20soils?sslmode=require", "postgres://ann@[::1]/my%20soils?sslmode=require"},
        {"postgresql:///soils?host=/run/postgresql&port=5434", true, "/run/postgresql", 5434, "", "", "soils",
         "postgresql:///soils?host=/run/postgresql&port=5434", "postgresql:///soils?host=/run/postgresql&port=5434"},
        {"postgresql://h/db?user=bo&password=p%40ss&connect_timeout=3", true, "h", 0, "bo", "p@ss", "db",
         "postgresql://h/db?user=bo&password=****&connect_timeout=3", "postgresql://h/db?user=bo&connect_timeout=3"},
    };
    for (const auto& c : cases) {
        project_location l;
        std::string problem;
        ASSERT_TRUE(project_location::parse(c.text, l, problem)) << c.text << ": " << problem;
        EXPECT_EQ(l.onServer(), c.onServer) << c.text;
        EXPECT_EQ(l.host(), c.host) << c.text;
        EXPECT_EQ(l.port(), c.port) << c.text;
        EXPECT_EQ(l.user(), c.user) << c.text;
        EXPECT_EQ(l.password(), c.password) << c.text;
        EXPECT_EQ(l.databaseName(), c.database) << c.text;
        EXPECT_EQ(l.shown(), c.shown);
        EXPECT_EQ(l.withoutPassword(), c.kept);
    }
}

TEST(ProjectLocation, UrlsThatCannotBeUsedSayWhy) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"mysql://h/db", "The scheme \"mysql\" is not known: a project is a file path or a postgresql:// URL."},
        {"postgresql://ann:pw@h:54x/db", "The port \"54x\" in the URL is not a number from 1 to 65535."},
        {"postgresql://h:70000/db", "The port \"70000\" in the URL is not a number from 1 to 65535."},
        {"postgresql://h/", "The URL names no database: postgresql://[user@]host[:port]/DATABASE."},
        {"postgresql://h/d%zz", "The database name in the URL has a broken %-escape."},
        {"postgresql://[::1/db", "The URL's host address has no closing \"]\"."},
        {"postgresql://h/db?sslmode", "The URL setting \"sslmode\" is not of the form name=value."},
        {"postgresql://h/db?options=-c%20x%3D1", "The URL setting \"options\" cannot be passed to the server."},
    };
    for (const auto& c : cases) {
        project_location l;
        std::string problem;
        EXPECT_FALSE(project_location::parse(c.text, l, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
    // A password is masked even in a URL that cannot be used.
    EXPECT_EQ(project_location::shown("postgresql://ann:pw@h:54x/db"), "postgresql://ann:****@h:54x/db");
}
