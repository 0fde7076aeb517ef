#pragma once

#include <cstdint>

// Opaque handle of a node in the program tree. The list hands them out; the tree widget maps
// them to its own nodes. The default handle is "no node". Handles are never reused.
struct TreeNode {
    std::uint64_t id = 0;

    bool isNull() const { return id == 0; }
    friend bool operator==(TreeNode, TreeNode) = default;
};
