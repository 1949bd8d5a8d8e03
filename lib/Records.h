#pragma once

#include "data/Connection.h"
#include "lib/Application.h"

#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

// The records of a long list, read a window at a time in the order of their
// keys: the keys all at once (quickly, from an index), the records of the
// first window before the page's first paint, the others in idle turns, or
// at once where a row or an action needs them. Only the page adds records
// while it is shown, each with a key above all others, so the keys read at
// the start stay the list's. Record has an int id, its key.
template <class Record> class Records {
public:
    using Reader = std::function<QList<Record>(const QList<int>& keys)>;
    static constexpr qsizetype Window = 200;
    // The most an idle turn spends reading, in milliseconds.
    static constexpr int IdleTurnMs = 2;

    // Starts anew with these keys, read by reader; the first window is read.
    void open(QList<int> keys, Reader reader) {
        m_keys = std::move(keys);
        m_reader = std::move(reader);
        m_read.clear();
        m_read.reserve(m_keys.size());
        readUpTo(std::min(Window, size()) - 1);
    }
    // The rest read in idle turns of the event loop, until they are all read
    // or the page goes.
    void readWhileIdle(QWidget* page) {
        auto* turn = new QTimer(page);
        turn->setInterval(0);
        QObject::connect(turn, &QTimer::timeout, page, [this, turn] {
            QElapsedTimer spent;
            spent.start();
            try {
                while (m_read.size() < size() && spent.elapsed() < IdleTurnMs)
                    readWindow();
            } catch (const DbError& e) {
                turn->deleteLater(); // read again where a row needs it
                Application::reportError(e.text());
                return;
            }
            if (m_read.size() == size())
                turn->deleteLater();
        });
        turn->start();
    }

    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // A copy: reading on may move the records read.
    Record at(qsizetype i) {
        readUpTo(i);
        return m_read.at(i);
    }
    Record last() { return at(size() - 1); }
    // The records read so far, in the order of the list: those of every row made.
    QList<Record>& read() { return m_read; }
    const QList<Record>& read() const { return m_read; }
    // A record the page has just added, its key above all others.
    void append(const Record& record) {
        if (m_read.size() == size())
            m_read << record;
        m_keys << record.id; // else read with the others
    }

private:
    void readUpTo(qsizetype i) {
        while (m_read.size() <= i)
            readWindow();
    }
    void readWindow() {
        const qsizetype from = m_read.size();
        m_read << m_reader(m_keys.mid(from, std::min(Window, size() - from)));
    }

    QList<int> m_keys;
    QList<Record> m_read;
    Reader m_reader;
};
