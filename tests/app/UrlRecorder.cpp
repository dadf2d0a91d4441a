/*
 * Records each link passed to open by appending it to the public urls list, in call order, keeping
 * duplicates.
 */
#include "tests/app/UrlRecorder.h"

void UrlRecorder::open(const QUrl& url)
{
    urls << url;
}
