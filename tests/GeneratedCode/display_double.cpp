// Board layer double of the two display calls the display adaptation makes
// (the class-library tests draw into frame buffers of their own, nothing is
// shown). Weak, so that a test of this binary may record them itself.
void VnBspDisplayWaitForCompletion(void);
void VnBspDisplayCommitBuffer(void* aAddress);

__attribute__((weak)) void VnBspDisplayWaitForCompletion(void) {}
__attribute__((weak)) void VnBspDisplayCommitBuffer(void* aAddress) { (void)aAddress; }
