#include "brenlow/back_office_error.h"
#include "brenlow/back_office_request.h"
#include "support/backoffice_fixture.h"

#include <QSqlDatabase>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

using brenlow::BackOfficeRequest;

class BackOfficeThreadsTest : public testing_support::BackOfficeEngineTest
{
};

// A temporary table lives in one connection only, so its count shows whose connection ran.
TEST_P(BackOfficeThreadsTest, BackgroundThread_UsesItsOwnConnection)
{
    BackOffice().AddOperation(u"scratch_count"_s, uR"(
        CREATE TEMP TABLE IF NOT EXISTS scratch (x INTEGER);
        INSERT INTO scratch (x) VALUES (1);
        SELECT count(*) AS n FROM scratch)"_s);
    const auto count = [] {
        BackOfficeRequest request;
        request.OperationName = u"scratch_count"_s;
        return request.Execute().Text(0, u"n");
    };
    EXPECT_EQ(count(), u"1");
    EXPECT_EQ(count(), u"2");
    const qsizetype connections = QSqlDatabase::connectionNames().size();

    QString inThread;
    std::string failure;
    std::thread worker([&] {
        try {
            inThread = count();
        } catch (const std::exception &error) {
            failure = error.what();
        }
    });
    worker.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(inThread, u"1");
    // The thread's connection went with the thread.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), connections);
    EXPECT_EQ(count(), u"3");
}

// Writers on one SQLite file wait for each other instead of failing with "database is locked".
TEST_P(BackOfficeThreadsTest, ConcurrentWriters_AllSucceed)
{
    BackOffice().RunSql(u"CREATE TABLE t_item (label TEXT NOT NULL UNIQUE)"_s);
    BackOffice().AddOperation(u"item_add_pair"_s, uR"(
        SELECT count(*) AS before FROM t_item;
        INSERT INTO t_item (label) VALUES (CAST(:label AS TEXT) || '-a');
        INSERT INTO t_item (label) VALUES (CAST(:label AS TEXT) || '-b'))"_s);
    BackOffice().AddOperation(u"item_count"_s, u"SELECT count(*) AS n FROM t_item"_s);
    constexpr int threads = 4;
    constexpr int runs = 25;
    std::atomic<int> failures { 0 };
    std::string firstFailure;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < runs; ++i) {
                BackOfficeRequest request;
                request.Parameters.Add(u"label"_s, u"%1-%2"_s.arg(t).arg(i));
                request.OperationName = u"item_add_pair"_s;
                try {
                    request.Execute();
                } catch (const std::exception &error) {
                    if (failures.fetch_add(1) == 0) {
                        firstFailure = error.what();
                    }
                }
            }
        });
    }
    for (std::thread &worker : workers) {
        worker.join();
    }
    EXPECT_EQ(failures.load(), 0) << firstFailure;
    BackOfficeRequest count;
    count.OperationName = u"item_count"_s;
    EXPECT_EQ(count.Execute().Text(0, u"n"), QString::number(threads * runs * 2));
}

BACKOFFICE_ENGINE_TEST_SUITE(BackOfficeThreadsTest);

} // namespace
