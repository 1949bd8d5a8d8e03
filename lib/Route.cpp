#include "lib/Route.h"

#include <QtGlobal>

namespace {

QList<Route::Page>& table() {
    static QList<Route::Page> pages;
    return pages;
}

} // namespace

namespace Route {

void install(QList<Page> pages) {
    if (pages.size() != FormCount)
        qFatal("the route has %lld pages", qlonglong(pages.size()));
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (int(pages[i].form) != i || !pages[i].type.make)
            qFatal("page %lld of the route is out of place", qlonglong(i));
    // An arrow without a hint of its own tells the step title of its page.
    for (Page& p : pages)
        for (std::optional<Way>* way : {&p.stop.previous, &p.stop.next})
            if (*way && (*way)->hint.isEmpty())
                (*way)->hint = pages[int((*way)->to)].title;
    table() = std::move(pages);
}

int count() {
    return int(table().size());
}

const Page& page(Form form) {
    if (table().isEmpty())
        qFatal("the pages were not installed");
    return table().at(int(form));
}

const Stop& of(Form form) {
    return page(form).stop;
}

const Way& tile(int index) {
    static const Way tiles[TileCount] = {
        {Form::Criteria, true}, {Form::About, true}, {Form::Weighting, true}, {Form::Result, true}};
    // index must lie from 0 to TileCount - 1.
    return tiles[index];
}

Step needs(Form form) {
    return page(form).needs;
}

Step gate(const Way& way) {
    return way.gated ? needs(way.to) : Step::None;
}

TPage* create(Form form) {
    return page(form).type.make();
}

} // namespace Route
