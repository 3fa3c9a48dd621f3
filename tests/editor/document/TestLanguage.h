#pragma once

#include "common/KTranslator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Loads the test language (tests/fixtures/drawings/lang), which gives the document's messages their
// placeholders, while it lives.
class ScopedTestLanguage {
public:
    ScopedTestLanguage()
    {
        EXPECT_TRUE(KTranslator::GetTranslator().Init(nullptr, "drawdoc", testsupport::FixturePath("drawings/lang")));
    }
    ~ScopedTestLanguage()
    {
        // A failed Init leaves the translator untranslated, as the other tests expect it.
        testsupport::ScopedLogCapture quiet;
        KTranslator::GetTranslator().Init(nullptr, QString(), QString());
    }
    ScopedTestLanguage(const ScopedTestLanguage&) = delete;
    ScopedTestLanguage& operator=(const ScopedTestLanguage&) = delete;
};
