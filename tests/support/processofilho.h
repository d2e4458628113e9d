#pragma once
#include <QProcessEnvironment>

// A test function run again, with its data row, in a child process of this test
// binary: a fault that ends a program there (std::terminate, a crash) fails the
// test here, with what the child printed, instead of ending the whole run.
//
//     void fechar()
//     {
//         if (!ContinuarNoFilho())
//             return;
//         ... the test, run in the child ...
//     }
//
// In the test process it runs the child, checks that it ended by itself with
// every check passed (a skip there is a skip here) and answers false; in the
// child it answers true. The child runs init() and cleanup() as usual, with
// `ambiente` added to its environment.
bool ContinuarNoFilho(const QProcessEnvironment &ambiente = {});
