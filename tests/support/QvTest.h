#pragma once

// The test support lives in one namespace, qvtest: fixtures, drivers,
// finders, the view dump, goldens, screenshots, the fixture server and
// temporary folders. Fixtures are also named at global scope (gtest's
// TEST_F takes a bare fixture name), by a using-declaration in their header.
//
// The drivers, finders and the view dump live in the automation library
// (src/platform/automation, namespace automation), which the app's console
// shares; their headers here name them in qvtest too. Fixtures, Golden and
// TempDir report through gtest and stay here.
namespace qvtest {}
