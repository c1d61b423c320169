//! memchr::memmem::find behind a C call: the offset of the first occurrence
//! of the word in the text, or -1.

use std::slice;

/// # Safety
/// `testo` and `parola` point to `n` and `m` readable bytes.
#[no_mangle]
pub unsafe extern "C" fn memchr_memmem(
    testo: *const u8,
    n: usize,
    parola: *const u8,
    m: usize,
) -> isize {
    let t = slice::from_raw_parts(testo, n);
    let p = slice::from_raw_parts(parola, m);
    match memchr::memmem::find(t, p) {
        Some(i) => i as isize,
        None => -1,
    }
}
